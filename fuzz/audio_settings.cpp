// The stored audio switches: a Lua chunk from the user-writable persistent folder, evaluated
// in a sandbox with memory and instruction limits.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "audio/stored_switches/audio_settings.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Halvern::AudioSettings::Parse(fuzz::Text(data, size));
  } catch (const std::runtime_error&) {
  }
  return 0;
}
