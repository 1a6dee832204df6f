// A native handle to a script value (a table, a function, any value kept alive for native code).
// Copies share one Lua reference, released when the last copy goes. A handle belongs to the VM
// it was taken from: once that VM is closed (LuaManager.Reset) the handle is inert — it pushes
// nothing, and releasing it is a no-op, so no handle ever touches a closed VM.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/lua/lua_api.h"
#include "platform/lua/vm_link.h"

namespace engine::lua {

class ScriptRef {
 public:
  ScriptRef() = default;
  // References the value at `index` of L (any thread of the VM); nil gives an empty handle.
  ScriptRef(lua_State* L, int index);

  bool Empty() const { return cell_ == nullptr; }
  // Holds a value whose VM is still open.
  bool Alive() const { return cell_ != nullptr && cell_->link->Alive(); }
  explicit operator bool() const { return Alive(); }

  // Pushes the value on L (a thread of the same VM); pushes nothing and returns false when the
  // handle is empty or inert.
  bool Push(lua_State* L) const;
  // The main thread of the handle's VM; null when empty or inert.
  lua_State* MainState() const { return cell_ != nullptr ? cell_->link->state : nullptr; }
  std::uint64_t Generation() const { return cell_ != nullptr ? cell_->link->generation : 0; }
  // Whether L is a thread of the VM this handle belongs to.
  bool BelongsTo(lua_State* L) const;
  void Reset() { cell_.reset(); }

  // The main state, ready for native code to use `slots` stack slots: null (after one
  // warning naming `what`) when the handle is inert; throws std::logic_error for an empty
  // handle or a call off the VM's thread.
  lua_State* Enter(const char* what, int slots) const;

  // Two handles to the same value of the same VM.
  bool SameValue(const ScriptRef& other) const;

 private:
  struct Cell {
    std::shared_ptr<VmLink> link;
    int ref = LUA_NOREF;
    ~Cell();
  };
  std::shared_ptr<Cell> cell_;
};

}  // namespace engine::lua
