/*
 * Walks the raycaster's subtree parent before child, gathers the graphics that take the point, and
 * reverses the list so that the last one drawn comes first.
 */
#include "platform/engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

namespace {

// A filter is a component that also implements RaycastFilter, hence the cast across types; one
// that is not live is skipped, and a single refusal is enough.
bool Accepts(const SceneObject& object, Vector2 point) {
  for (Component* component : object.Components()) {
    auto* filter = dynamic_cast<RaycastFilter*>(component);
    if (filter != nullptr && component->IsLive() && !filter->IsRaycastLocationValid(point, nullptr)) return false;
  }
  return true;
}

void Collect(const SceneObject& object, Vector2 point, std::vector<Graphic*>& hits) {
  if (!object.ActiveInTree()) return;
  // Returning here drops the children as well as this object's own graphics; a group on the
  // raycaster's own object counts too.
  if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->IsLive() && !group->blocksRaycasts) {
    return;
  }
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (graphic->IsLive() && graphic->raycastTarget && rect != nullptr && rect->ContainsScreenPoint(point) &&
        Accepts(object, point)) {
      hits.push_back(graphic);
    }
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.GetChild(i), point, hits);
}

}  // namespace

std::vector<Graphic*> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
  std::vector<Graphic*> hits;
  if (!IsLive()) return hits;
  Collect(*GetSceneObject(), screenPoint, hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* GraphicRaycaster::Hit(Vector2 screenPoint) const {
  const auto hits = Raycast(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
