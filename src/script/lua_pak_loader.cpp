/*
 * Lets the inherited path search read each candidate from the packages.
 */
#include "script/lua_pak_loader.h"

#include "package/package_loader.h"

namespace Halvern {

std::optional<core::Bytes> LuaPakLoader::LoadFile(std::string filePath) { return PackageLoader::ReadAllBytes(filePath); }

}  // namespace Halvern
