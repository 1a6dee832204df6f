// The userdata behind every native object a script holds. A box records the metatable it was
// made with, which is how the binding layer tells its own userdata from anyone else's in a
// few instructions; its type; and how it holds the object:
//   Value     a copy stored inside the userdata (vectors, records, big integers, list handles)
//   Shared    a std::shared_ptr that keeps a managed object alive
//   Weak      an engine object, reached only while the engine has not destroyed it
//   Borrowed  an object that outlives every VM (singletons, statics)
// Reference boxes are cached per VM by object identity, so one native object has one userdata.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/ref.h"
#include "platform/lua/lua_api.h"
#include "platform/lua/type_binding.h"

namespace engine::lua {

enum class BoxKind : std::uint8_t { Value, Shared, Weak, Borrowed, Released };

struct Box {
  const void* metatable = nullptr;
  const TypeBinding* type = nullptr;
  void* object = nullptr;  // typed as `type`
  BoxKind kind = BoxKind::Released;
  std::shared_ptr<void> keep;
  engine::Ref<engine::Object> weak;

  // The object, or null once it is gone (a destroyed engine object, a collected box).
  void* Get() const {
    if (kind == BoxKind::Weak) return weak.Get() != nullptr ? object : nullptr;
    return object;
  }
};

// The box at `index`, or null when the value is not one of the binding layer's userdata.
Box* ToBox(lua_State* L, int index);

// The object at `index` as a pointer to `type` (or a base of what the box holds). Throws
// ConversionError for other values and DestroyedObjectError for a destroyed object.
[[gnu::returns_nonnull]] void* CheckObject(lua_State* L, int index, const TypeBinding& type);
// Whether the value at `index` is an object usable as `type` (dead ones included).
bool IsObject(lua_State* L, int index, const TypeBinding& type);

// Pushes a copy of `value`. Handle types with an identity push the cached userdata when the
// shared object already has one.
void PushCopy(lua_State* L, const TypeBinding& type, const void* value);

// Pushes the cached userdata of the object with identity `key` (the address of the complete
// object) and returns true when the VM has a live one usable as `type`.
bool PushCachedObject(lua_State* L, const void* key, const TypeBinding& type);
bool PushCachedEngineObject(lua_State* L, std::uint64_t instanceId, const TypeBinding& type);
// Push a new userdata and cache it under the object's identity.
void PushNewShared(lua_State* L, const TypeBinding& type, void* object, std::shared_ptr<void> keep,
                   const void* key);
void PushNewBorrowed(lua_State* L, const TypeBinding& type, void* object, const void* key);
void PushNewWeak(lua_State* L, const TypeBinding& type, void* object, engine::Object& engineObject);

// Pushes the userdata for a member object of the object at `ownerIndex` (0: a static object).
// It holds the member the way the owner's box holds the owner: it keeps a managed owner alive,
// dies with an engine owner, and keeps a copied owner's userdata alive.
void PushMember(lua_State* L, const TypeBinding& type, void* member, int ownerIndex);

// Pushes the instance metatable of `type` for this VM, building it on first use.
void PushMetatable(lua_State* L, const TypeBinding& type);

}  // namespace engine::lua
