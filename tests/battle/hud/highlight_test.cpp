// The outline effect: what it draws, its passes and picture sizes, when it rebuilds its draw
// list, and how it turns itself off without its shaders.
#include <gtest/gtest.h>

#include <memory>

#include "battle/hud/highlight.h"
#include "battle/hud/highlighter.h"
#include "hud_fixture.h"
#include "platform/engine/camera.h"
#include "platform/engine/gpu.h"
#include "platform/engine/image_effect.h"
#include "platform/engine/model_renderer.h"

using engine::GpuCall;
using engine::GpuCapture;
using engine::MaterialProperties;
using engine::SceneObject;

namespace {

// Renders a camera that carries the outline effect and inspects the captured GPU calls, the
// recorded draw list and the number of borrowed pictures. SetUp fixes the screen size and supplies
// both shaders, because the component looks for them when it is enabled. Model builds a small
// object tree with a highlighter, which a test hands to the effect before rendering. Destroyed
// objects and components are followed by one frame before the results are checked.
class HighlightTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    engine::Screen::SetResolution(1920, 1080, true);
    engine::ShaderLibrary::Add(std::make_shared<engine::Shader>(Highlight::kOutlineShader, 3));
    engine::ShaderLibrary::Add(std::make_shared<engine::Shader>(Highlight::kPrePassShader, 1));
    eye_ = SceneObject::Create("Eye");
    camera_ = eye_->AddComponent<engine::Camera>();
  }

  // A model with a renderer on itself and on a child, plus children that must not be drawn:
  // an inactive one, one with its own highlighter and one behind a blocker.
  Highlighter* Model() {
    // Six renderers are created but three count: the model, the arm and the hand. The hand sits
    // below the arm, so the search has to go deeper than direct children.
    SceneObject* model = SceneObject::Create("Model");
    model->AddComponent<engine::ModelRenderer>();
    SceneObject* arm = SceneObject::Create("Arm", model);
    arm->AddComponent<engine::SkinnedModelRenderer>();
    SceneObject::Create("Hand", arm)->AddComponent<engine::ModelRenderer>();
    SceneObject* hidden = SceneObject::Create("Hidden", model);
    hidden->AddComponent<engine::ModelRenderer>();
    hidden->SetActive(false);
    SceneObject* own = SceneObject::Create("Own", model);
    own->AddComponent<engine::ModelRenderer>();
    own->AddComponent<Highlighter>();
    SceneObject* blocked = SceneObject::Create("Blocked", model);
    blocked->AddComponent<HighlighterBlocker>();
    blocked->AddComponent<engine::ModelRenderer>();
    return model->AddComponent<Highlighter>();
  }

  SceneObject* eye_ = nullptr;
  engine::Camera* camera_ = nullptr;
};

TEST_F(HighlightTest, PassesAndPictureSizesForAFullHdScreen) {
  struct Case {
    int downSample;
    int iteration;
    int width;
    int height;
  };
  // The picture is the screen size halved downSample times: 1920x1080 gives 960x540 for 1 and
  // 480x270 for 2.
  for (const Case c : {Case{1, 2, 960, 540}, Case{2, 0, 480, 270}}) {
    SCOPED_TRACE(c.downSample);
    auto* highlight = eye_->AddComponent<Highlight>();
    // The component is switched off while its settings change and on again afterwards, so that its
    // picture is made with the new downSample instead of the default.
    highlight->SetEnabled(false);
    highlight->downSample = c.downSample;
    highlight->iteration = c.iteration;
    highlight->SetEnabled(true);
    ASSERT_NE(highlight->renderTexture, nullptr);
    EXPECT_EQ(highlight->renderTexture->Width(), c.width);
    EXPECT_EQ(highlight->renderTexture->Height(), c.height);
    EXPECT_EQ(highlight->commandBuffer->Name(), "outline highlight");
    EXPECT_EQ(highlight->outlinePrePassMat->properties.GetColor(MaterialProperties::IdOf("_OutlineCol")),
              engine::Color(0, 1, 0, 1));
    highlight->AddHighlighter(Model());

    GpuCapture capture;
    engine::RenderCamera(*camera_);
    const auto& calls = capture.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, GpuCall::Kind::Run);
    EXPECT_EQ(calls[0].drawn, 3u);  // the model, the arm and the hand
    // A blur round is two copies, one per direction, and there is one round more than iteration
    // says: 2 gives 6 copies, 0 gives 2.
    const std::size_t blurs = 2 * static_cast<std::size_t>(c.iteration + 1);
    EXPECT_EQ(capture.CopiesWithPass(0), blurs);
    EXPECT_EQ(capture.CopiesWithPass(1), 1u);
    EXPECT_EQ(capture.CopiesWithPass(2), 1u);
    // Besides the blurs there are the draw list run, one copy with pass 1 and one with pass 2, so
    // the totals are 9 and 5 calls.
    ASSERT_EQ(calls.size(), blurs + 3);
    const int offsets = MaterialProperties::IdOf("_offsets");
    EXPECT_EQ(calls[1].source, highlight->renderTexture);
    EXPECT_EQ(calls[1].destination->Width(), c.width);
    EXPECT_EQ(calls[1].destination->Height(), c.height);
    // The first copy of a round blurs along y and the second along x.
    EXPECT_EQ(calls[1].properties.GetVector(offsets), engine::Vector4(0, 1, 0, 0));
    EXPECT_EQ(calls[2].properties.GetVector(offsets), engine::Vector4(1, 0, 0, 0));
    // With more than one round, the next round reads what the previous one wrote. With iteration
    // 0, calls[3] is no longer a blur, so the check is left out.
    if (c.iteration > 0) {
      EXPECT_EQ(calls[3].source, calls[2].destination);
    }
    const GpuCall& last = calls.back();
    EXPECT_EQ(last.pass, 2);
    // The final pass has no destination picture, and its source is the full-width camera picture
    // rather than a reduced one.
    EXPECT_EQ(last.destination, nullptr);
    EXPECT_EQ(last.source->Width(), 1920);
    EXPECT_EQ(last.properties.GetFloat(MaterialProperties::IdOf("_OutlineStrength")), 3);
    // The blurred result ends up in the picture the first blur wrote to, so pictures are reused
    // between copies instead of a new one being borrowed for each.
    EXPECT_EQ(last.properties.GetPicture(MaterialProperties::IdOf("_BlurTex")), calls[1].destination);
    // Only the effect's own picture stays borrowed.
    EXPECT_EQ(engine::RenderTarget::BorrowedCount(), 1u);
    // The component must be gone before the next case adds another to the same eye; its own
    // picture is handed back with it.
    engine::Destroy(highlight);
    engine::App::Frame(0.02f);
    EXPECT_EQ(engine::RenderTarget::BorrowedCount(), 0u);
  }
}

TEST_F(HighlightTest, TheDrawListIsRebuiltOnlyWhenTheSetChanged) {
  auto* highlight = eye_->AddComponent<Highlight>();
  {
    GpuCapture capture;
    engine::RenderCamera(*camera_);
    ASSERT_EQ(capture.Calls().size(), 1u);  // nothing to outline: the picture goes through
    EXPECT_TRUE(capture.Calls()[0].material.empty());
  }
  Highlighter* first = Model();
  highlight->AddHighlighter(first);
  // The second add of the same highlighter must not count: the list below has 3 renderers, not 6.
  highlight->AddHighlighter(first);
  engine::RenderCamera(*camera_);
  EXPECT_FALSE(highlight->isDirty);
  const std::size_t steps = highlight->commandBuffer->Steps().size();
  EXPECT_EQ(steps, 2u + 3u);  // target, clear, three renderers

  engine::RenderCamera(*camera_);
  // The list still has 5 steps after another render of an unchanged set. Recording again without
  // clearing first would have made it 10.
  EXPECT_EQ(highlight->commandBuffer->Steps().size(), steps);
  Highlighter* second = Model();
  highlight->AddHighlighter(second);
  EXPECT_TRUE(highlight->isDirty);
  engine::RenderCamera(*camera_);
  EXPECT_EQ(highlight->commandBuffer->Steps().size(), 2u + 6u);
  // The two highlighters leave in different ways, one by an explicit removal and one by the
  // destruction of its object. After both, the set is empty and the picture goes through in one
  // call again.
  highlight->RemoveHighlighter(first);
  engine::Destroy(second->GetSceneObject());
  engine::App::Frame(0.02f);
  GpuCapture capture;
  engine::RenderCamera(*camera_);
  EXPECT_TRUE(highlight->highlighters.empty());
  ASSERT_EQ(capture.Calls().size(), 1u);
}

TEST_F(HighlightTest, AMissingOrUnusableShaderTurnsOffOnlyTheComponent) {
  const struct {
    const char* what;
    std::shared_ptr<engine::Shader> outline;
    bool withPrePass;
  } cases[] = {
      {"no pre-pass shader", std::make_shared<engine::Shader>(Highlight::kOutlineShader, 3), false},
      {"unsupported outline", std::make_shared<engine::Shader>(Highlight::kOutlineShader, 3, false), true},
      {"outline without its passes", std::make_shared<engine::Shader>(Highlight::kOutlineShader, 1), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the shaders SetUp added, so that a case sees just the ones it adds itself.
    engine::ShaderLibrary::Reset();
    engine::ShaderLibrary::Add(c.outline);
    if (c.withPrePass) engine::ShaderLibrary::Add(std::make_shared<engine::Shader>(Highlight::kPrePassShader));
    // The message is counted per case, so those of earlier cases have to be cleared.
    console_.Clear();
    auto* highlight = eye_->AddComponent<Highlight>();
    EXPECT_FALSE(highlight->Enabled());
    EXPECT_TRUE(eye_->ActiveFlag());
    EXPECT_EQ(highlight->renderTexture, nullptr);
    EXPECT_EQ(console_.Count("turns itself off"), 1u);
    // Rendering with the component off must neither fail on the absent picture nor borrow a new
    // one.
    engine::RenderCamera(*camera_);
    EXPECT_EQ(engine::RenderTarget::BorrowedCount(), 0u);
    engine::Destroy(highlight);
    engine::App::Frame(0.02f);
  }
}

}  // namespace
