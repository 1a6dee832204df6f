// The headless renderer: borrowed render targets, draw lists, checked copies and drawing a
// camera through its image effects.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine/camera.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/gpu.h"
#include "platform/engine/image_effect.h"
#include "platform/engine/model_renderer.h"
#include "platform/engine/ui/picture_assets.h"
#include "platform/engine/ui/screen.h"

namespace engine {
namespace {

using testing::EngineTest;

// Copies the picture through unchanged and keeps both targets it was handed, so a test can see how
// effects were linked. A seenSource that is still null means ProcessImage never ran.
class Tint final : public Component, public ImageEffect {
  ENGINE_OBJECT_TYPE(Tint, Component, "Test.Tint")

 public:
  void ProcessImage(const std::shared_ptr<RenderTarget>& source, const std::shared_ptr<RenderTarget>& destination) override {
    seenSource = source;
    seenDestination = destination;
    Gpu::Copy(source, destination);
  }
  std::shared_ptr<RenderTarget> seenSource;
  std::shared_ptr<RenderTarget> seenDestination;
};

class RenderTest : public EngineTest {
 protected:
  // The target pool and the screen are static state, so they are reset on both sides of a test to
  // keep its borrowed count and resolution from reaching the next one.
  void SetUp() override {
    EngineTest::SetUp();
    RenderTarget::Reset();
    Screen::Reset();
  }
  void TearDown() override {
    RenderTarget::Reset();
    Screen::Reset();
    EngineTest::TearDown();
  }
};

TEST_F(RenderTest, BorrowedTargetsAreReusedAndCounted) {
  auto a = RenderTarget::Borrow(64, 32);
  auto b = RenderTarget::Borrow(64, 32);
  EXPECT_NE(a, b);
  EXPECT_EQ(RenderTarget::BorrowedCount(), 2u);
  RenderTarget::GiveBack(a);
  // Reuse goes by size: b is still out, so a is the free 64x32 target, while the 16x16 request
  // below has to get another one.
  EXPECT_EQ(RenderTarget::Borrow(64, 32), a);
  EXPECT_NE(RenderTarget::Borrow(16, 16), a);
  RenderTarget::GiveBack(nullptr);
  const auto stranger = std::make_shared<RenderTarget>("stranger", 4, 4);
  RenderTarget::GiveBack(stranger);
  EXPECT_EQ(console_.Count("'stranger' was given back but is not borrowed"), 1u);
  // Borrow raises a width of 0 to 1, whereas the constructor on the next line throws for the same
  // width.
  EXPECT_EQ(RenderTarget::Borrow(0, -5)->Width(), 1);
  EXPECT_THROW(RenderTarget("bad", 0, 3), std::invalid_argument);
}

TEST_F(RenderTest, CopiesCheckPassesAndCapturesSeeMaterialValues) {
  auto shader = std::make_shared<Shader>("Blur", 2);
  Material material(shader);
  const int strength = MaterialProperties::IdOf("_Strength");
  material.properties.SetFloat(strength, 2.5f);
  auto target = RenderTarget::Borrow(8, 8);
  GpuCapture capture;
  // The shader has two passes, so 1 and -1 are accepted while 2 and -2 throw. The two refused
  // copies leave nothing in the capture, hence two calls.
  Gpu::Copy(target, nullptr, &material, 1);
  Gpu::Copy(target, nullptr, &material, -1);
  EXPECT_THROW(Gpu::Copy(target, nullptr, &material, 2), std::out_of_range);
  EXPECT_THROW(Gpu::Copy(target, nullptr, &material, -2), std::out_of_range);
  ASSERT_EQ(capture.Calls().size(), 2u);
  EXPECT_EQ(capture.Calls()[0].material, "Blur");
  EXPECT_EQ(capture.Calls()[0].properties.GetFloat(strength), 2.5f);
  EXPECT_EQ(capture.CopiesWithPass(1), 1u);
  // One capture may be active at a time; the first is still in scope here.
  EXPECT_THROW(GpuCapture second, std::logic_error);
}

TEST_F(RenderTest, DrawListsSkipRenderersDestroyedSinceRecording) {
  SceneObject* kept = SceneObject::Create("Kept");
  SceneObject* gone = SceneObject::Create("Gone");
  DrawList list("shapes");
  list.SetTarget(RenderTarget::Borrow(4, 4));
  list.ClearTarget(Color::Black());
  list.Draw(*kept->AddComponent<ModelRenderer>(), nullptr);
  list.Draw(*gone->AddComponent<SkinnedModelRenderer>(), nullptr);
  Destroy(gone);
  // Destroy only marks the object; this frame removes the renderer while the recorded list still
  // refers to it.
  App::Frame(0.01f);
  GpuCapture capture;
  Gpu::Run(list);
  ASSERT_EQ(capture.Calls().size(), 1u);
  EXPECT_EQ(capture.Calls()[0].drawList, "shapes");
  EXPECT_EQ(capture.Calls()[0].drawn, 1u);
  // Running the list does not prune it: target, clear and two draws remain, although only one draw
  // reached a live renderer.
  EXPECT_EQ(list.Steps().size(), 4u);
}

TEST_F(RenderTest, RenderCameraChainsEnabledEffectsAtScreenSize) {
  Screen::SetResolution(1920, 1080, true);
  SceneObject* eye = SceneObject::Create("Eye");
  auto* camera = eye->AddComponent<Camera>();
  {
    GpuCapture capture;
    RenderCamera(*camera);
    ASSERT_EQ(capture.Calls().size(), 1u);
    EXPECT_EQ(capture.Calls()[0].source->Width(), 1920);
    EXPECT_EQ(capture.Calls()[0].destination, nullptr);
  }
  auto* first = eye->AddComponent<Tint>();
  auto* off = eye->AddComponent<Tint>();
  auto* last = eye->AddComponent<Tint>();
  off->SetEnabled(false);
  RenderCamera(*camera);
  EXPECT_EQ(first->seenSource->Height(), 1080);
  // The disabled effect sits between these two and is bypassed, so the output of the first is the
  // input of the last.
  EXPECT_EQ(first->seenDestination, last->seenSource);
  EXPECT_EQ(last->seenDestination, nullptr);
  EXPECT_EQ(off->seenSource, nullptr);
  // The Tint components still hold shared pointers to the targets, so the count follows explicit
  // give-backs and not reference counts.
  EXPECT_EQ(RenderTarget::BorrowedCount(), 0u);
}

}  // namespace
}  // namespace engine
