/*
 * Wraps native objects in Lua userdata that start with a Box header, and turns such userdata back
 * into typed pointers. Boxes are remembered in per-VM identity tables, engine objects by instance
 * id and others by address or identity key, so pushing the same object again can return the same
 * userdata. The PushNew functions do not look there first and replace an existing entry under the
 * same key. The box kind decides what keeps the object reachable: a stored value, shared
 * ownership, a weak reference or nothing.
 */
#include "platform/lua/box.h"

#include <new>
#include <stdexcept>
#include <string>

#include "platform/lua/script_error.h"
#include "platform/lua/vm_state.h"

namespace engine::lua {

namespace {

// Allocates a box with room for a value of `type` when `withValue`, sets its metatable.
Box* NewBox(lua_State* L, const TypeBinding& type, BoxKind kind, bool withValue, int userValues = 0) {
  // The end of the header need not be aligned for the type, so up to `align` spare bytes are
  // reserved for moving the value forward.
  const std::size_t extra = withValue ? type.size + type.align : 0;
  void* memory = lua_newuserdatauv(L, sizeof(Box) + extra, userValues);
  Box* box = new (memory) Box();
  box->type = &type;
  box->kind = kind;
  if (withValue) {
    auto address = reinterpret_cast<std::uintptr_t>(static_cast<char*>(memory) + sizeof(Box));
    // Rounds up to the next multiple of the alignment: with align 16, address 1000 becomes 1015 /
    // 16 * 16 = 1008.
    address = (address + type.align - 1) / type.align * type.align;
    box->object = reinterpret_cast<void*>(address);
  }
  PushMetatable(L, type);
  // ToBox compares this pointer with the userdata's current metatable to recognise a box.
  box->metatable = lua_topointer(L, -1);
  lua_setmetatable(L, -2);
  return box;
}

// Takes the identity-table entry on top of the stack: keeps it and returns the box when it is a
// live box usable as `type`, else pops it.
Box* FindCached(lua_State* L, const TypeBinding& type) {
  if (lua_type(L, -1) != LUA_TUSERDATA) {
    lua_pop(L, 1);
    return nullptr;
  }
  Box* box = ToBox(L, -1);
  // A rejected entry is only a cache miss; a box made afterwards under the same key overwrites it.
  if (box == nullptr || box->kind == BoxKind::Released || box->Get() == nullptr || !box->type->IsA(type)) {
    lua_pop(L, 1);
    return nullptr;
  }
  return box;
}

}  // namespace

Box* ToBox(lua_State* L, int index) {
  auto* box = static_cast<Box*>(lua_touserdata(L, index));
  // Light userdata has no length, so it fails the size test as well.
  if (box == nullptr || lua_rawlen(L, index) < sizeof(Box)) return nullptr;
  if (lua_getmetatable(L, index) == 0) return nullptr;
  const void* metatable = lua_topointer(L, -1);
  lua_pop(L, 1);
  // Userdata from other libraries may be large enough to pass the size test, but its bytes will
  // not match its own metatable's address.
  return box->metatable == metatable ? box : nullptr;
}

void* CheckObject(lua_State* L, int index, const TypeBinding& type) {
  Box* box = ToBox(L, index);
  if (box == nullptr) {
    throw ConversionError(index, type.DisplayName() + " expected, got " + luaL_typename(L, index));
  }
  void* object = box->Get();
  // A dead object is reported before any cast, since Upcast needs a live pointer.
  if (object == nullptr) throw DestroyedObjectError();
  if (box->type == &type) return object;
  // A base may sit at a different address inside the object, so the cast result must be returned,
  // not the pointer in the box.
  void* cast = box->type->Upcast(object, type);
  if (cast == nullptr) {
    throw ConversionError(index, type.DisplayName() + " expected, got " + box->type->DisplayName());
  }
  return cast;
}

// Looks at the type only. A handle whose object is gone still matches here, and CheckObject then
// reports the destroyed object.
bool IsObject(lua_State* L, int index, const TypeBinding& type) {
  Box* box = ToBox(L, index);
  return box != nullptr && box->type->IsA(type);
}

void PushCopy(lua_State* L, const TypeBinding& type, const void* value) {
  if (type.copyConstruct == nullptr) {
    throw std::logic_error(type.DisplayName() + " cannot be copied into a script value");
  }
  // Types without an identity function, or values with a null key, get a fresh copy on each push.
  const void* key = type.identity != nullptr ? type.identity(value) : nullptr;
  VmState& state = StateOf(L);
  if (key != nullptr) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, state.objects);
    lua_rawgetp(L, -1, key);
    if (Box* cached = FindCached(L, type); cached != nullptr) {
      // FindCached also accepts derived types, but a copy has to be of exactly the requested type.
      // Otherwise the cached box is popped, leaving the identity table on top for the store below.
      if (cached->type == &type) {
        lua_remove(L, -2);
        return;
      }
      lua_pop(L, 1);
    }
  }
  Box* box = NewBox(L, type, BoxKind::Value, true);
  type.copyConstruct(box->object, value);
  if (key != nullptr) {
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, key);
    lua_remove(L, -2);
  }
}

// On true the userdata is on top of the stack; on false the stack is as it was before the call.
bool PushCachedObject(lua_State* L, const void* key, const TypeBinding& type) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, StateOf(L).objects);
  lua_rawgetp(L, -1, key);
  lua_remove(L, -2);
  return FindCached(L, type) != nullptr;
}

bool PushCachedEngineObject(lua_State* L, std::uint64_t instanceId, const TypeBinding& type) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, StateOf(L).engineObjects);
  // PushNewWeak applies the same cast to the id, so ids above the lua_Integer range still find
  // their entry.
  lua_rawgeti(L, -1, static_cast<lua_Integer>(instanceId));
  lua_remove(L, -2);
  return FindCached(L, type) != nullptr;
}

namespace {

// Stores the userdata on top in the identity table under `key`.
void CacheObject(lua_State* L, const void* key) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, StateOf(L).objects);
  lua_pushvalue(L, -2);
  lua_rawsetp(L, -2, key);
  lua_pop(L, 1);
}

}  // namespace

void PushNewShared(lua_State* L, const TypeBinding& type, void* object, std::shared_ptr<void> keep,
                   const void* key) {
  Box* box = NewBox(L, type, BoxKind::Shared, false);
  box->object = object;
  box->keep = std::move(keep);
  CacheObject(L, key);
}

// The box holds no ownership, so `object` must outlive its use by scripts.
void PushNewBorrowed(lua_State* L, const TypeBinding& type, void* object, const void* key) {
  Box* box = NewBox(L, type, BoxKind::Borrowed, false);
  box->object = object;
  CacheObject(L, key);
}

// The member's box follows the lifetime of its owner. `ownerIndex` must be 0 or an absolute index,
// because it is read again after the new box has been pushed.
void PushMember(lua_State* L, const TypeBinding& type, void* member, int ownerIndex) {
  if (PushCachedObject(L, member, type)) return;
  const Box* owner = ownerIndex != 0 ? ToBox(L, ownerIndex) : nullptr;
  const BoxKind kind = owner == nullptr ? BoxKind::Borrowed : owner->kind;
  // A member of a Value box points into the owner's userdata, so it is marked Borrowed and gets
  // one user value slot to hold that owner.
  Box* box = NewBox(L, type, kind == BoxKind::Value ? BoxKind::Borrowed : kind, false, 1);
  box->object = member;
  if (owner != nullptr) {
    // The aliasing constructor shares the owner's reference count while pointing at the member, so
    // the whole owner stays alive.
    if (kind == BoxKind::Shared) box->keep = std::shared_ptr<void>(owner->keep, member);
    if (kind == BoxKind::Weak) box->weak = owner->weak;
    if (kind == BoxKind::Value) {
      // Keeps the owner from being garbage collected while a script holds only the member.
      lua_pushvalue(L, ownerIndex);
      lua_setiuservalue(L, -2, 1);
    }
  }
  CacheObject(L, member);
}

// `object` is the pointer handed to scripts, while `engineObject` supplies the weak reference and
// the id used as key.
void PushNewWeak(lua_State* L, const TypeBinding& type, void* object, engine::Object& engineObject) {
  Box* box = NewBox(L, type, BoxKind::Weak, false);
  box->object = object;
  box->weak = engine::Ref<engine::Object>(&engineObject);
  lua_rawgeti(L, LUA_REGISTRYINDEX, StateOf(L).engineObjects);
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, static_cast<lua_Integer>(engineObject.ObjectId()));
  lua_pop(L, 1);
}

}  // namespace engine::lua
