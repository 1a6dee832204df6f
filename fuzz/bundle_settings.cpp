// The bundle's settings.json.
#include <cstddef>
#include <cstdint>

#include "core/errors.h"
#include "core/settings.h"
#include "fuzz_input.h"

// Feeds the input to the settings parser; FormatError is an accepted rejection, while any other
// exception escapes and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A local object, so no input's settings carry into the next.
  core::Settings settings;
  try {
    settings.LoadText(fuzz::Text(data, size), "settings.json");
  } catch (const core::FormatError&) {
  }
  return 0;
}
