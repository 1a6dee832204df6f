/*
 * Builds a ToggleView's strategy on first use, subscribes it to the enter and leave events, and
 * turns Toggle calls into those events.
 */
#include "ui/toggle_view.h"

#include "platform/engine/scene_object.h"
#include "ui/toggle_strategies.h"

namespace Halvern {

engine::Vector3 ToggleView::Offset{4320, 0, 0};

void ToggleView::Initialise() {
  // OnCreate and Toggle both come here; a second pass would subscribe the strategy twice.
  if (toggle_) return;
  engine::SceneObject& object = *GetSceneObject();
  if (Type == ToggleType::SetPosition) {
    toggle_ = std::make_unique<SetPosition>(*this, Offset);
    object.SetActive(true);
  } else {
    toggle_ = std::make_unique<SetActive>(object);
  }
  IToggle* strategy = toggle_.get();
  OnEnter.Add([strategy] { strategy->OnEnter(); });
  OnLeave.Add([strategy] { strategy->OnLeave(); });
  if (SetAsLastSibling) {
    OnEnter.Add([self = engine::Ref<ToggleView>(this)] {
      if (self) self->GetTransform().MoveToLast();
    });
  }
  // Has to follow the subscriptions above, or the strategy would miss this leave.
  if (HideOnStart) OnLeave.Raise();
}

void ToggleView::Toggle(bool enter) {
  Initialise();
  if (enter) {
    OnEnter.Raise();
  } else {
    OnLeave.Raise();
  }
}

}  // namespace Halvern
