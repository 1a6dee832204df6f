// Script files may start with a UTF-8 byte-order mark and a "#!" line (an executable script);
// Lua's own file loader skips both, loading from memory does not.
#pragma once

#include <string>

namespace engine::lua {

// Removes the byte-order mark and blanks a first line starting with '#', keeping its line
// break so that line numbers stay those of the file.
void SkipScriptPreamble(std::string& code);

}  // namespace engine::lua
