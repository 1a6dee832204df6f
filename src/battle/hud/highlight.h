// Highlight: the outline effect of a camera. Each frame after the camera has drawn, the objects
// of its highlighters are drawn flat in the outline colour into a picture of reduced size, that
// picture is blurred (iteration + 1 rounds, each a vertical and a horizontal pass), the blur
// minus the flat shapes gives the outline, and the outline is laid over the camera's picture
// with outLineStrength. The draw list of the flat shapes is rebuilt only when the set of
// highlighters changed. If a shader or a picture it needs is missing, the component turns
// itself off (its camera's object stays as it is).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/image_effect.h"
#include "platform/engine/ref.h"
#include "platform/engine/render_target.h"
#include "platform/engine/ui/picture_assets.h"

class Highlighter;

class Highlight final : public engine::Component, public engine::ImageEffect {
  ENGINE_OBJECT_TYPE(Highlight, engine::Component, "Highlight")

 public:
  static constexpr const char* kOutlineShader = "TD/OutLinePostEffect";
  static constexpr const char* kPrePassShader = "TD/OutlinePrePass";
  static constexpr const char* kDrawListName = "outline highlight";

  bool isDirty = true;
  std::vector<engine::Ref<Highlighter>> highlighters;
  std::shared_ptr<engine::Material> outlinePrePassMat;
  std::shared_ptr<engine::Material> outlineMat;
  std::shared_ptr<engine::RenderTarget> renderTexture;
  std::shared_ptr<engine::DrawList> commandBuffer;
  int downSample = 1;
  int iteration = 2;
  engine::Color outLineColor{0, 1, 0, 1};
  float outLineStrength = 3;
  float samplerScale = 1;

  // Each marks the draw list for rebuilding; adding one twice or removing one not added does
  // nothing more.
  void AddHighlighter(Highlighter* h);
  void RemoveHighlighter(Highlighter* h);

  void ProcessImage(const std::shared_ptr<engine::RenderTarget>& source,
                    const std::shared_ptr<engine::RenderTarget>& destination) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Rebuild();
  void ReleaseResources();
  // The size of a picture w x h reduced by downSample.
  int Reduced(int size) const;
};
