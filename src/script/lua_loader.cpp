/*
 * Maps a module name to a relative file path and tries it under each search path until LoadFile,
 * supplied by the derived class, gives bytes. The caller's name string is rewritten on the way, so
 * it also carries the result for messages.
 */
#include "script/lua_loader.h"

#include <algorithm>

#include "core/files.h"

namespace Halvern {

void LuaLoader::AddSearchPath(std::string path) { searchPathList_.Add(std::move(path)); }

std::optional<core::Bytes> LuaLoader::SearchLua(std::string& filePath) {
  // Every dot counts as a separator, so "ui.main" gives "ui/main.lua" but "main.lua" gives
  // "main/lua.lua".
  std::replace(filePath.begin(), filePath.end(), '.', '/');
  filePath += ".lua";
  return SearchFile(filePath);
}

std::optional<core::Bytes> LuaLoader::SearchFile(std::string& filePath) {
  for (const std::string& path : searchPathList_) {
    std::optional<core::Bytes> bytes = LoadFile(core::PathJoin(path, filePath));
    if (bytes.has_value()) return bytes;
  }
  return std::nullopt;
}

std::string LuaLoader::SearchedFolders() const {
  std::string text;
  for (const std::string& path : searchPathList_) text += (text.empty() ? "'" : ", '") + path + "'";
  return text;
}

engine::lua::ModuleLoader LuaLoader::AsModuleLoader() {
  return [self = shared_from_this()](std::string& name) -> std::optional<std::string> {
    std::optional<core::Bytes> bytes = self->SearchLua(name);
    if (!bytes.has_value()) {
      // With paths x and y, a missing "ui.main" reads "ui/main.lua in 'x', 'y'".
      name += self->searchPathList_.Count() == 0 ? " (no search paths)" : " in " + self->SearchedFolders();
      return std::nullopt;
    }
    return core::ToString(*bytes);
  };
}

}  // namespace Halvern
