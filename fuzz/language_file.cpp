// A language file ("Locales/<code>.json") through the localisation parser.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "locale/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Halvern::Localization::ParseTexts(fuzz::Text(data, size), "Locales/xx.json");
  } catch (const Halvern::LocalizationError&) {
  }
  return 0;
}
