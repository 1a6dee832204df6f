/*
 * Keeps script values reachable from native code through slots in the Lua registry. Copies of a
 * handle share one Cell, whose destructor frees the slot, and the VmLink in it tells whether the
 * VM is still open and which thread it runs on. Code that works on the handle's own VM goes
 * through Enter first, which checks both.
 */
#include "platform/lua/script_ref.h"

#include <stdexcept>
#include <string>

#include "platform/lua/vm_state.h"
#include "platform/lua/warning.h"

namespace engine::lua {

ScriptRef::ScriptRef(lua_State* L, int index) {
  // LUA_TNONE is below LUA_TNIL, so a missing argument gives an empty handle too.
  if (lua_type(L, index) <= LUA_TNIL) return;
  auto cell = std::make_shared<Cell>();
  cell->link = StateOf(L).link;
  lua_pushvalue(L, index);
  cell->ref = luaL_ref(L, LUA_REGISTRYINDEX);
  cell_ = std::move(cell);
}

ScriptRef::Cell::~Cell() {
  if (link->OnVmThread()) {
    if (link->state != nullptr) luaL_unref(link->state, LUA_REGISTRYINDEX, ref);
    return;
  }
  std::lock_guard lock(link->pendingMutex);
  // Only the VM's thread may touch its registry, so other threads queue the slot number under the
  // mutex.
  if (link->state != nullptr) link->pendingReleases.push_back(ref);
}

bool ScriptRef::Push(lua_State* L) const {
  if (!Alive()) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
  return true;
}

lua_State* ScriptRef::Enter(const char* what, int slots) const {
  if (Empty()) throw std::logic_error(std::string(what) + " through an empty handle");
  lua_State* L = MainState();
  if (L == nullptr) {
    Warn(std::string(what) + " after its VM was reset; ignored");
    return nullptr;
  }
  if (!cell_->link->OnVmThread()) throw std::logic_error(std::string(what) + " off the VM's thread");
  if (!lua_checkstack(L, slots)) throw std::runtime_error("Lua stack overflow");
  return L;
}

bool ScriptRef::BelongsTo(lua_State* L) const {
  return cell_ != nullptr && cell_->link->Alive() && StateOf(L).link == cell_->link;
}

bool ScriptRef::SameValue(const ScriptRef& other) const {
  // Covers two empty handles, and copies of one handle even after their VM closed.
  if (cell_ == other.cell_) return true;
  if (!Alive() || !other.Alive() || cell_->link != other.cell_->link) return false;
  lua_State* L = cell_->link->state;
  lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
  lua_rawgeti(L, LUA_REGISTRYINDEX, other.cell_->ref);
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same;
}

}  // namespace engine::lua
