// Reads scripts from the content packages (PackageLoader.ReadAllBytes of the logical path).
#pragma once

#include "script/lua_loader.h"

namespace Halvern {

class LuaPakLoader final : public LuaLoader {
 public:
  std::optional<core::Bytes> LoadFile(std::string filePath) override;
};

}  // namespace Halvern
