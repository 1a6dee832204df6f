// TextLabel: a line of interface text on its object; shown while the object is active. The
// damage numbers write their amounts into two of them.
#pragma once

#include <string>

#include "platform/engine/component.h"

class TextLabel final : public engine::Component {
  ENGINE_OBJECT_TYPE(TextLabel, engine::Component, "TextLabel")

 public:
  std::string text;
};
