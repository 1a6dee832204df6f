// The two ways a ToggleView shows and hides its panel.
#pragma once

#include "platform/engine/routine.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "ui/toggle_view.h"

namespace Halvern {

// Enter activates the object, leave deactivates it.
class SetActive final : public IToggle {
 public:
  explicit SetActive(engine::SceneObject& object) : object_(&object) {}
  void OnEnter() override;
  void OnLeave() override;

 private:
  engine::Ref<engine::SceneObject> object_;
};

// Enter and leave move the panel back to where it started, then fade it in (after its
// animation, if it has an animator) or out and away by the offset.
class SetPosition final : public IToggle {
 public:
  SetPosition(engine::Component& host, engine::Vector3 offset);
  void OnEnter() override { Run(true); }
  void OnLeave() override { Run(false); }

 private:
  void Run(bool entering);
  void Finish(bool entering);

  engine::Ref<engine::Component> host_;  // runs the timed step
  engine::Ref<engine::Transform> transform_;
  engine::Vector3 originPosition_;
  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::Ref<engine::GraphicRaycaster> graphicRaycaster_;
  engine::Vector3 offset_;
  engine::RoutineHandle pending_;
};

}  // namespace Halvern
