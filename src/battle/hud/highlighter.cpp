/*
 * Walks an object's tree depth first and adds a draw command for each model renderer it finds.
 * FillRender only records into the list it is given; Highlight runs that list later.
 */
#include "battle/hud/highlighter.h"

#include <cstddef>

#include "platform/engine/model_renderer.h"
#include "platform/engine/scene_object.h"

namespace {

void Collect(const engine::SceneObject& object, std::vector<engine::Component*>& renderers) {
  // An inactive object ends the walk here, so its active children are left out as well.
  if (!object.ActiveFlag()) return;
  for (const engine::TypeInfo* type : Highlighter::RendererTypes()) {
    for (engine::Component* renderer : object.GetComponents(*type)) renderers.push_back(renderer);
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    const engine::SceneObject& child = *object.GetChild(i);
    // Only children are tested: the starting object carries a Highlighter itself and must not stop
    // its own walk.
    if (child.GetComponent<Highlighter>() != nullptr || child.GetComponent<HighlighterBlocker>() != nullptr) continue;
    Collect(child, renderers);
  }
}

}  // namespace

const std::vector<const engine::TypeInfo*>& Highlighter::RendererTypes() {
  static const std::vector<const engine::TypeInfo*> types{&engine::ModelRenderer::StaticType(),
                                                          &engine::SkinnedModelRenderer::StaticType()};
  return types;
}

void Highlighter::FillRender(engine::DrawList& commandBuffer, const std::shared_ptr<engine::Material>& mat) {
  std::vector<engine::Component*> renderers;
  Collect(*GetSceneObject(), renderers);
  for (engine::Component* renderer : renderers) commandBuffer.Draw(*renderer, mat);
}
