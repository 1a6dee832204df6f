// SpriteRenderer: shows a sprite (named by its asset key) tinted by a colour; the alpha channel
// is its opacity. Nothing is drawn headless: the sprite, colour and sorting order are the state
// the game and its tests read.
#pragma once

#include <string>

#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace engine {

class SpriteRenderer final : public Component {
  ENGINE_OBJECT_TYPE(SpriteRenderer, Component, "Engine.SpriteRenderer")

 public:
  std::string sprite;
  Color color;
  int sortingOrder = 0;

  float Alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace engine
