/*
 * Edits script text in place so that Lua's compiler meets neither a byte-order mark nor a '#'
 * line.
 */
#include "platform/lua/script_preamble.h"

namespace engine::lua {

void SkipScriptPreamble(std::string& code) {
  if (code.starts_with("\xEF\xBB\xBF")) code.erase(0, 3);
  if (!code.starts_with('#')) return;
  const std::size_t end = code.find('\n');
  code.erase(0, end == std::string::npos ? code.size() : end);
}

}  // namespace engine::lua
