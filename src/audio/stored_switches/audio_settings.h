// AudioSettings: the two audio switches as the scripts store them, in the file "appData.bin" of
// the folder "LocalData" under the persistent data folder. The file is a Lua chunk whose first
// result is a table; the switches are the booleans at "audio.bgm" and "audio.sound".
//
// The file lives in a user-writable folder, so it is treated as untrusted data, not as a
// script: it is compiled as text only (no precompiled chunks) on a Lua state of its own with no
// libraries, an empty environment (no globals, no require), a memory cap and an instruction
// budget, and only the two booleans are read from its result. Anything else makes the file
// unreadable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Halvern {

struct AudioSettings {
  static constexpr const char* kFolder = "LocalData";
  static constexpr const char* kFileName = "appData.bin";
  // The file holds other script data too, so the limits leave room for a large table.
  static constexpr std::size_t kMaxFileSize = 1024 * 1024;
  static constexpr std::size_t kMaxMemory = 32 * 1024 * 1024;
  static constexpr int kInstructionBudget = 10'000'000;

  bool bgm = true;
  bool sound = true;

  // "<persistent data folder>/LocalData/appData.bin".
  static std::string FilePath();

  // Reads and evaluates the file. Throws core::IoError when it cannot be read and
  // std::runtime_error, with the reason, when it is too large or its content is not a chunk
  // that returns a table with both booleans.
  static AudioSettings Read(const std::string& path);
  // The same for content already in memory.
  static AudioSettings Parse(std::string_view chunk);
};

}  // namespace Halvern
