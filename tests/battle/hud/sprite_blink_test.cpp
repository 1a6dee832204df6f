// The shine: its material loaded once and applied with the component's parameters, and only
// while blinking is still on when the load completes.
#include <gtest/gtest.h>

#include <memory>

#include "battle/hud/sprite_blink.h"
#include "hud_fixture.h"
#include "platform/engine/material_properties.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/picture_assets.h"

using engine::MaterialProperties;
using engine::SceneObject;

namespace {

// Follows a shine material from the asset store to an image. Enabling the component starts a load
// that completes in a later frame, so the tests call Frame between starting and checking. The
// component writes its parameters into the same material object the fixture holds, which is why
// Number can read them from shine_.
class SpriteBlinkTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    shine_ = std::make_shared<engine::Material>("Shine");
    engine::AssetStore::Add(SpriteBlink::kMaterialKey, shine_);
    object_ = SceneObject::Create("Button");
    image_ = object_->AddComponent<engine::Image>();
  }
  void Frame() { engine::App::Frame(0.02f); }
  // A missing property reads as -1, which no test expects, so it fails the comparison instead of
  // passing as 0.
  float Number(const char* name) const { return shine_->properties.GetFloat(MaterialProperties::IdOf(name)).value_or(-1); }

  std::shared_ptr<engine::Material> shine_;
  SceneObject* object_ = nullptr;
  engine::Image* image_ = nullptr;
};

TEST_F(SpriteBlinkTest, EnablingLoadsTheShineAndSetsItsParameters) {
  auto* blink = object_->AddComponent<SpriteBlink>();
  EXPECT_TRUE(blink->Blink());
  EXPECT_TRUE(blink->IsLoading());
  EXPECT_EQ(image_->material, nullptr);
  Frame();
  EXPECT_FALSE(blink->IsLoading());
  EXPECT_EQ(blink->material, shine_);
  EXPECT_EQ(image_->material, shine_);
  const auto color = shine_->properties.GetColor(MaterialProperties::IdOf("_GlossColor"));
  ASSERT_TRUE(color.has_value());
  EXPECT_EQ(*color, engine::Color(0.78039217f, 0.78039217f, 0.78039217f, 1));
  const struct {
    const char* name;
    float value;
  } numbers[] = {{"_GlossRotation", 150}, {"_GlossWidth", 1}, {"_GlossProgressFrom", 9},
                 {"_GlossProgressTo", 1}, {"_GlossTime", 19}, {"_GlossDelay", 0}};
  for (const auto& n : numbers) EXPECT_EQ(Number(n.name), n.value) << n.name;

  // Off removes the image's material; on again applies the stored one at once, with the
  // component's current parameters.
  blink->SetEnabled(false);
  EXPECT_FALSE(blink->Blink());
  EXPECT_EQ(image_->material, nullptr);
  // Changed while the component is off; the value reaches the material when it is enabled again,
  // without another frame, because the loaded material was kept.
  blink->glossTime = 4;
  blink->SetEnabled(true);
  EXPECT_EQ(image_->material, shine_);
  EXPECT_EQ(Number("_GlossTime"), 4);
}

TEST_F(SpriteBlinkTest, ALoadThatCompletesAfterBlinkingStoppedIsOnlyKept) {
  auto* blink = object_->AddComponent<SpriteBlink>();
  // The load began when the component was added and is still pending during these three switches.
  // The last one decides: the material is stored, but the image does not get it.
  blink->SetBlink(false);
  blink->SetBlink(true);
  blink->SetBlink(false);
  Frame();
  EXPECT_EQ(blink->material, shine_);
  EXPECT_EQ(image_->material, nullptr);
  EXPECT_FALSE(blink->IsLoading());
}

TEST_F(SpriteBlinkTest, NoImageOrNoMaterialAssetLeavesEverythingAsItWas) {
  SceneObject* bare = SceneObject::Create("Bare");
  auto* lonely = bare->AddComponent<SpriteBlink>();
  // Without an image on its object the component does not start a load at all.
  EXPECT_FALSE(lonely->IsLoading());
  Frame();
  EXPECT_EQ(lonely->material, nullptr);

  // Removes the shine that SetUp stored, so this time there is an image but nothing to load. The
  // component must still stop loading after the frame, with the image untouched.
  engine::AssetStore::Reset();
  auto* blink = object_->AddComponent<SpriteBlink>();
  Frame();
  EXPECT_EQ(blink->material, nullptr);
  EXPECT_EQ(image_->material, nullptr);
  EXPECT_FALSE(blink->IsLoading());
}

}  // namespace
