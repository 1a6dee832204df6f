// One Lua VM of the client: the standard libraries, the built-in native modules (registered
// as preloads in a fixed order), every type registered with the Registry when it is created,
// and module search through preload and the installed loaders only — the file-system
// searchers and package.loadlib are removed, so no script or native library is ever read from
// disk behind the verified packages. Main-thread only; closing it makes every handle to its
// values inert.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/lua_api.h"
#include "platform/lua/script_function.h"
#include "platform/lua/script_table.h"
#include "platform/lua/variant.h"
#include "platform/lua/vm_state.h"

namespace engine::lua {

class Vm {
 public:
  Vm();
  ~Vm();
  Vm(const Vm&) = delete;
  Vm& operator=(const Vm&) = delete;

  // Null once closed.
  lua_State* State() const { return L_; }
  std::uint64_t Generation() const { return state_->link->generation; }

  // Adds a custom module loader, consulted after the preloads in the order added.
  void AddLoader(ModuleLoader loader);
  void ClearLoaders();

  // Compiles text (never precompiled chunks) under a chunk name; throws ScriptError.
  ScriptFunction Load(std::string_view code, std::string_view chunkName) const;
  // Compiles and runs; returns every result.
  std::vector<Variant> DoString(std::string_view code, std::string_view chunkName = "chunk");
  // require(name), returning the module's value.
  Variant Require(std::string_view name);

  ScriptTable Globals() const;
  ScriptTable NewTable() const;

  // Whether a Lua function is running on the VM (native code called from a script).
  bool Running() const;

  // Closes the VM now (the destructor does it otherwise); errors raised by finalizers while
  // closing go to `onError` (else to the warning sink). Every handle turns inert.
  void Close(const std::function<void(std::string_view)>& onError = nullptr);

  // The periodic step: drops references released on other threads, forgets subscriptions
  // of events that are gone, and runs a step of the garbage collector.
  void Tick();

 private:
  // The state; throws std::logic_error once closed.
  lua_State* Open() const;
  void OpenLibraries();
  void ExposeTypes();

  lua_State* L_ = nullptr;
  std::unique_ptr<VmState> state_;
};

}  // namespace engine::lua
