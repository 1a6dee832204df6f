// The native side of one VM: the cached metatables and closures of the exposed types, the
// identity tables, and the installed module loaders. Reached from any thread state of the VM
// through the state's extra space.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include <unordered_map>

#include "platform/lua/lua_api.h"
#include "platform/lua/script_ref.h"
#include "platform/lua/vm_link.h"

namespace engine::lua {

// A custom module loader: given a module name in `name`, returns the chunk's bytes and leaves
// in `name` the chunk name to load it under; nullopt when it does not have the module, leaving
// in `name` what it looked for and where (for the "module not found" message).
using ModuleLoader = std::function<std::optional<std::string>(std::string& name)>;

struct VmState {
  lua_State* main = nullptr;
  std::shared_ptr<VmLink> link;
  std::vector<int> metatables;            // registry references by TypeBinding::index
  int objects = LUA_NOREF;                // weak values: object address -> userdata
  int engineObjects = LUA_NOREF;          // weak values: engine instance id -> userdata
  int closures = LUA_NOREF;               // Member address -> its closure, one per VM
  std::vector<ModuleLoader> loaders;
  std::string pendingWarning;  // a warn() message still being assembled
  const std::function<void(std::string_view)>* closingErrors = nullptr;  // set while closing

  // Script handlers subscribed to native events, by event address, for removal by function.
  // `alive` expires when the native subscription is gone (the event was cleared or destroyed).
  struct Subscription {
    ScriptRef handler;
    std::uint64_t id;
    std::weak_ptr<void> alive;
  };
  std::unordered_map<const void*, std::vector<Subscription>> subscriptions;
};

inline VmState& StateOf(lua_State* L) { return **static_cast<VmState**>(lua_getextraspace(L)); }

}  // namespace engine::lua
