// PointerArea: the pointer events of a control's area, each with the unscaled time at which it
// happened: down, up, leaving the area, and click (down and up inside). The input layer and
// tests call the methods; watchers and helpers subscribe to the events.
#pragma once

#include "core/event.h"
#include "platform/engine/component.h"

namespace engine {

class PointerArea final : public Component {
  ENGINE_OBJECT_TYPE(PointerArea, Component, "Engine.PointerArea")

 public:
  core::Event<float> onPointerDown;
  core::Event<float> onPointerUp;
  core::Event<float> onPointerExit;
  core::Event<float> onPointerClick;

  void PointerDown(float time) { Send(onPointerDown, time); }
  void PointerUp(float time) { Send(onPointerUp, time); }
  void PointerExit(float time) { Send(onPointerExit, time); }
  void PointerClick(float time) { Send(onPointerClick, time); }

 private:
  void Send(const core::Event<float>& event, float time) const {
    if (IsLive()) event.Raise(time);
  }
};

}  // namespace engine
