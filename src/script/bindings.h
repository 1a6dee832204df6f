// The script types of src/script (LuaManager, LuaBehaviour and its ComponentBindField, the
// loaders), after those of src/app they build on. Registered once per process; LuaManager
// does it before creating its VM.
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterScriptBindings(engine::lua::Registry& registry = engine::lua::Registry::Global());

}  // namespace Halvern
