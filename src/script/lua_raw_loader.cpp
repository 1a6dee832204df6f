/*
 * Answers the inherited path search from the file system.
 */
#include "script/lua_raw_loader.h"

#include <filesystem>
#include <system_error>

#include "core/files.h"

namespace Halvern {

std::optional<core::Bytes> LuaRawLoader::LoadFile(std::string filePath) {
  std::error_code error;
  // With the error_code overload, a failed lookup is a miss, not an exception.
  if (!std::filesystem::is_regular_file(filePath, error)) return std::nullopt;
  return core::ReadFileBytes(filePath);
}

}  // namespace Halvern
