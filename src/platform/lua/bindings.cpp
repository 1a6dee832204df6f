/*
 * Fills the global registry with the binding layer's and the engine's script types, and installs
 * the loader for template files under a once-only guard.
 */
#include "platform/lua/bindings.h"

#include <mutex>

#include "platform/lua/binding.h"
#include "platform/lua/scene_file.h"

namespace engine::lua {

namespace {

// Engine.IsNull(x): nil, or a handle whose engine object is gone.
int IsNull(lua_State* L) {
  // A missing argument has type LUA_TNONE, which is below LUA_TNIL, so it counts as null too.
  if (lua_type(L, 1) <= LUA_TNIL) {
    lua_pushboolean(L, 1);
    return 1;
  }
  Box* box = ToBox(L, 1);
  lua_pushboolean(L, box != nullptr && box->Get() == nullptr);
  return 1;
}

}  // namespace

void RegisterLuaBindings(Registry& registry) {
  RegisterBigInteger(registry);
  registry.Namespace("Engine").RawStatic("IsNull", IsNull);
}

void UseCoreBindings() {
  Registry::Global().Use("platform/lua", RegisterLuaBindings);
  Registry::Global().Use("platform/engine", RegisterEngineBindings);
  static std::once_flag templates;
  std::call_once(templates, SceneFile::RegisterTemplateLoader);
}

}  // namespace engine::lua
