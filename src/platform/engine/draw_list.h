// DrawList: a recorded list of drawing steps (choose a target, clear it, draw a renderer with
// a material) that is built once and handed to the Gpu to carry out, as often as wanted.
// Renderers are held weakly: one destroyed since recording is skipped when the list runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/render_target.h"

namespace engine {

class Material;

struct DrawStep {
  enum class Kind { SetTarget, ClearTarget, Draw };
  Kind kind = Kind::Draw;
  std::shared_ptr<RenderTarget> target;  // SetTarget
  Color color;                           // ClearTarget
  Ref<Component> renderer;               // Draw
  std::shared_ptr<Material> material;    // Draw
};

class DrawList {
 public:
  explicit DrawList(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  const std::vector<DrawStep>& Steps() const { return steps_; }

  // Forgets every recorded step.
  void Clear() { steps_.clear(); }
  void SetTarget(std::shared_ptr<RenderTarget> target);
  void ClearTarget(Color color);
  void Draw(Component& renderer, std::shared_ptr<Material> material);

 private:
  std::string name_;
  std::vector<DrawStep> steps_;
};

}  // namespace engine
