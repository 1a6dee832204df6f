// TextLabel: the text control of a scene object; it holds the text it shows (a headless client
// draws nothing, so the text is what tests and scripts read back).
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace engine {

class TextLabel final : public Component {
  ENGINE_OBJECT_TYPE(TextLabel, Component, "Engine.TextLabel")

 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace engine
