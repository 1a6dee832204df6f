// SdkForbiddenController: the region gate. Its button quits the application; when it starts in
// a global channel it asks the publisher's back-end whether the device is in a region where the
// game may not run, and if so shows the blocking panel Obj_404.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/selectable.h"

namespace Halvern {

class SdkForbiddenController final : public engine::Component {
  ENGINE_OBJECT_TYPE(SdkForbiddenController, engine::Component, "Halvern.SdkForbiddenController")

 public:
  engine::Ref<engine::Button> Button_Click;
  engine::Ref<engine::SceneObject> Obj_404;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  engine::Routine AskSecurity();
};

}  // namespace Halvern
