// Replay files: any text is read or refused with ReplayFormatError; a text that reads writes
// back to a text that reads to the same inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "battle/lab/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const ReplayFile replay = ReplayFile::Read(text);
    const ReplayFile again = ReplayFile::Read(replay.Write());
    if (again.inputs != replay.inputs || again.outcome != replay.outcome || again.seed != replay.seed) std::abort();
  } catch (const ReplayFormatError&) {
  }
  return 0;
}
