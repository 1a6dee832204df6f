// Fonts as far as a headless client has them: a name, how many characters its glyph atlas
// holds, and the atlas size. Text rendering is not simulated; when an atlas is rebuilt (a text
// needed characters it lacked) OnAtlasRebuilt reports the font to its subscribers
// (cleared by App::Reset).
#pragma once

#include <cstdint>
#include <string>

#include "core/event.h"

namespace engine {

struct Font {
  std::string name;
  std::int32_t characterCount = 0;
  std::int32_t atlasWidth = 0;
  std::int32_t atlasHeight = 0;

  static core::Event<const Font&>& OnAtlasRebuilt();
};

}  // namespace engine
