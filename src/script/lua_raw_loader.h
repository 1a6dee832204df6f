// Reads loose script files (development, and the script runner): a file that exists is read
// whole; a missing one (or a folder) is none; one that exists but cannot be read throws
// core::IoError naming it.
#pragma once

#include "script/lua_loader.h"

namespace Halvern {

class LuaRawLoader final : public LuaLoader {
 public:
  std::optional<core::Bytes> LoadFile(std::string filePath) override;
};

}  // namespace Halvern
