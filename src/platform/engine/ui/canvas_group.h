// CanvasGroup: fades and gates a whole subtree of controls: alpha, whether it blocks pointer
// hits, whether its controls are interactable.
#pragma once

#include "platform/engine/component.h"

namespace engine {

class CanvasGroup final : public Component {
  ENGINE_OBJECT_TYPE(CanvasGroup, Component, "Engine.CanvasGroup")

 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
};

}  // namespace engine
