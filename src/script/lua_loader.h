// Turns module names and file names into the bytes of script files, looking along an ordered
// list of search paths. Derived loaders say how one file is read (loose files, packages).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "core/list.h"
#include "platform/lua/vm_state.h"

namespace Halvern {

class LuaLoader : public std::enable_shared_from_this<LuaLoader> {
 public:
  virtual ~LuaLoader() = default;

  // Appends a search path.
  void AddSearchPath(std::string path);

  // The custom module loader: a.b.c becomes a/b/c.lua, searched with SearchFile; on return
  // filePath holds that file name (the chunk name of the module).
  std::optional<core::Bytes> SearchLua(std::string& filePath);
  // LoadFile on each search path joined with filePath ("/" between them), in the order
  // added; the first result that is not none. filePath is used as it is.
  std::optional<core::Bytes> SearchFile(std::string& filePath);

  // The bytes of one file, or none.
  virtual std::optional<core::Bytes> LoadFile(std::string filePath) = 0;

  // The search paths, quoted, for messages.
  std::string SearchedFolders() const;

  // SearchLua as the binding layer's module loader callback (keeps this loader alive); on a
  // miss the name becomes the file looked for and the folders searched.
  engine::lua::ModuleLoader AsModuleLoader();

  const core::List<std::string>& SearchPaths() const { return searchPathList_; }

 private:
  core::List<std::string> searchPathList_;
};

}  // namespace Halvern
