// The publisher back-end's replies (configuration, age, security) and the analytics JSON texts
// that scripts hand over, through their readers. The first input byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "fuzz_input.h"
#include "services/backend_replies.h"
#include "services/event_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(fuzz::Text(data + 1, size - 1));
  try {
    switch (data[0] % 4) {
      case 0: (void)Halvern::ReadAgePageReply(text); break;
      case 1: {
        const auto limit = Halvern::ReadAgeLimitReply(text);
        if (limit && limit->empty()) __builtin_trap();  // "n" or the limit's text, never nothing
        break;
      }
      case 2: (void)Halvern::ReadForbiddenAreaReply(text); break;
      default: (void)Halvern::EventPropertyTexts(text); break;
    }
  } catch (const core::FormatError&) {
  }
  return 0;
}
