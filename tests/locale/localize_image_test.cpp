// LocalizeImage: which picture a key's text loads, what a language change and a missing key do
// to it, and that every picture it loaded is given back.
#include "locale/localize_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "locale/localization.h"
#include "locale_fixture.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/picture_store.h"

namespace {

using Halvern::Localization;
using Halvern::LocalizeImage;

class LocalizeImageTest : public localetest::LocaleTest {
 protected:
  void SetUp() override {
    LocaleTest::SetUp();
    engine::AssetStore::Add("Flags/en", english_);
    engine::AssetStore::Add("Flags/de", german_);
    auto atlas = std::make_shared<engine::SpriteAtlas>("Gems");
    atlas->Add(gem_);
    engine::AssetStore::Add("Atlas/Gems", atlas);
    object_ = engine::SceneObject::Create("Flag");
    image_ = object_->AddComponent<engine::Image>();
    localize_ = object_->AddComponent<LocalizeImage>();
  }

  std::string Shown() const { return image_->sprite ? image_->sprite->Name() : ""; }

  std::shared_ptr<engine::Sprite> english_ = std::make_shared<engine::Sprite>("english flag");
  std::shared_ptr<engine::Sprite> german_ = std::make_shared<engine::Sprite>("german flag");
  std::shared_ptr<engine::Sprite> gem_ = std::make_shared<engine::Sprite>("gem");
  engine::SceneObject* object_ = nullptr;
  engine::Image* image_ = nullptr;
  LocalizeImage* localize_ = nullptr;
};

TEST_F(LocalizeImageTest, FollowsTheLanguageAndGivesBackWhatItLoaded) {
  localize_->SetKey("flag");
  engine::App::Frame(0.02f);
  EXPECT_EQ(Shown(), "");  // no language yet: nothing requested

  Localization::SetLanguage(Halvern::kLanguageEnglish);
  engine::App::Frame(0.02f);
  EXPECT_EQ(Shown(), "english flag");
  EXPECT_TRUE(localize_->ShouldRelease());

  Localization::SetLanguage(15);  // German
  engine::App::Frame(0.02f);
  EXPECT_EQ(Shown(), "german flag");
  EXPECT_EQ(engine::PictureStore::TotalHolds(), 1);  // the English one was given back

  // A key without text releases the picture and shows none.
  localize_->SetKey("nope");
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(engine::PictureStore::TotalHolds(), 0);

  localize_->SetKey("flag");
  Localization::SetLanguage(Halvern::kLanguageEnglish);
  engine::App::Frame(0.02f);
  EXPECT_EQ(Shown(), "english flag");
  engine::Destroy(object_);
  engine::App::Frame(0.02f);
  EXPECT_EQ(engine::PictureStore::TotalHolds(), 0);
}

TEST_F(LocalizeImageTest, AnAtlasMakesTheTextASpriteNameAndALateLoadIsGivenBack) {
  localize_->Atlas.key = "Atlas/Gems";
  Localization::SetLanguage(Halvern::kLanguageEnglish);
  localize_->SetKey("gemName");
  engine::App::Frame(0.02f);
  EXPECT_EQ(Shown(), "gem");

  // Disabled, it no longer follows the language; the load it started before being destroyed
  // completes after it is gone and the picture goes straight back.
  localize_->SetEnabled(false);
  localize_->Atlas.key.clear();
  localize_->SetKey("flag");
  engine::Destroy(object_);
  engine::App::Frame(0.02f);
  engine::App::Frame(0.02f);
  EXPECT_EQ(engine::PictureStore::TotalHolds(), 0);
}

}  // namespace
