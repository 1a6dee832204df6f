/*
 * Appends drawing steps in call order, each filling only the fields its kind uses and leaving the
 * rest at their defaults. Nothing is drawn here.
 */
#include "platform/engine/draw_list.h"

#include <utility>

namespace engine {

void DrawList::SetTarget(std::shared_ptr<RenderTarget> target) {
  DrawStep step;
  step.kind = DrawStep::Kind::SetTarget;
  step.target = std::move(target);
  steps_.push_back(std::move(step));
}

void DrawList::ClearTarget(Color color) {
  DrawStep step;
  step.kind = DrawStep::Kind::ClearTarget;
  step.color = color;
  steps_.push_back(std::move(step));
}

void DrawList::Draw(Component& renderer, std::shared_ptr<Material> material) {
  DrawStep step;
  step.kind = DrawStep::Kind::Draw;
  // Targets and materials are kept alive by the step, but the renderer is not.
  step.renderer = Ref<Component>(&renderer);
  step.material = std::move(material);
  steps_.push_back(std::move(step));
}

}  // namespace engine
