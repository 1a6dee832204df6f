// Conversions of class types. How an object crosses depends on how native code hands it over:
//   T by value                a copy in its own userdata (vectors, records, big integers)
//   std::shared_ptr<T>        the object itself, kept alive while a script holds it
//   engine::Ref<T>, T* / T&   of an engine object: held weakly; use after the engine destroyed
//                             it raises "object destroyed"
//   T* / T& of other classes  the object itself when it shares ownership (enable_shared_from_this),
//                             otherwise borrowed: such objects must outlive the VM (singletons)
//   const T& / T& results     of value types (ValueSemantics) are copied
// A polymorphic object is exposed as its most derived registered type.
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/lua/box.h"
#include "platform/lua/stack.h"

namespace engine::lua {

template <typename T>
concept EngineObject = std::is_base_of_v<engine::Object, std::remove_cv_t<T>>;

template <typename T>
concept SharesFromThis = requires(T& object) { object.weak_from_this(); };

// Whether a class type crosses by copy when native code returns a reference to it, and whether
// a non-const reference parameter of it is an `out` parameter. Specialise for exceptions.
template <typename T>
struct ValueSemantics
    : std::bool_constant<std::is_class_v<T> && !std::is_polymorphic_v<T> && std::is_copy_constructible_v<T>> {
};

namespace detail {

struct Located {
  const TypeBinding* type;
  void* object;
};

// The identity of an object: the address of the complete object.
template <typename T>
const void* IdentityKey(T& object) {
  if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const void*>(&object);
  } else {
    return &object;
  }
}

// The binding to expose an object as, and the object as a pointer to that binding's type.
template <typename T>
Located Locate(T& object) {
  TypeBinding& declared = TypeOf<T>();
  if constexpr (EngineObject<T>) {
    engine::Object& root = object;
    for (const engine::TypeInfo* type = &root.GetType(); type != nullptr; type = type->Base()) {
      const TypeBinding* binding = Registry::Global().FindEngineType(*type);
      if (binding == &declared) break;
      if (binding != nullptr && binding->fromEngineObject != nullptr && binding->IsA(declared)) {
        return {binding, binding->fromEngineObject(&root)};
      }
    }
  } else if constexpr (std::is_polymorphic_v<T>) {
    if (typeid(object) != typeid(T)) {
      const TypeBinding* binding = Registry::Global().Find(typeid(object));
      if (binding != nullptr && binding->IsA(declared)) return {binding, dynamic_cast<void*>(&object)};
    }
  }
  return {&declared, &object};
}

}  // namespace detail

// Pushes the userdata that stands for `object` itself (not a copy).
template <typename T>
void PushReference(lua_State* L, T& object) {
  using Plain = std::remove_const_t<T>;
  auto& target = const_cast<Plain&>(object);
  if constexpr (EngineObject<Plain>) {
    engine::Object& root = target;
    if (PushCachedEngineObject(L, root.ObjectId(), TypeOf<Plain>())) return;
    const detail::Located located = detail::Locate(target);
    PushNewWeak(L, *located.type, located.object, root);
  } else {
    const void* key = detail::IdentityKey(target);
    if (PushCachedObject(L, key, TypeOf<Plain>())) return;
    const detail::Located located = detail::Locate(target);
    if constexpr (SharesFromThis<Plain>) {
      if (std::shared_ptr<void> owner = target.weak_from_this().lock()) {
        PushNewShared(L, *located.type, located.object, std::move(owner), key);
        return;
      }
    }
    PushNewBorrowed(L, *located.type, located.object, key);
  }
}

template <typename T>
void PushSharedPtr(lua_State* L, const std::shared_ptr<T>& pointer) {
  static_assert(!EngineObject<T>, "engine objects belong to the scene graph; pass them as Ref<T>");
  using Plain = std::remove_const_t<T>;
  if (pointer == nullptr) {
    lua_pushnil(L);
    return;
  }
  auto& target = const_cast<Plain&>(*pointer);
  const void* key = detail::IdentityKey(target);
  if (PushCachedObject(L, key, TypeOf<Plain>())) {
    // A box made from a plain reference now gets to share ownership.
    Box* box = ToBox(L, -1);
    if (box->kind == BoxKind::Borrowed) {
      box->keep = std::const_pointer_cast<Plain>(pointer);
      box->kind = BoxKind::Shared;
    }
    return;
  }
  const detail::Located located = detail::Locate(target);
  PushNewShared(L, *located.type, located.object, std::const_pointer_cast<Plain>(pointer), key);
}

// Class types not specialised elsewhere: registered types.
template <typename T, typename Enable>
struct Stack {
  static_assert(std::is_class_v<T>, "no script conversion for this type");

  static void Push(lua_State* L, const T& value) {
    static_assert(std::is_copy_constructible_v<T>, "a class without a copy crosses by reference (shared_ptr, Ref, T&)");
    PushCopy(L, TypeOf<T>(), &value);
  }
  static T& Get(lua_State* L, int index) { return *static_cast<T*>(CheckObject(L, index, TypeOf<T>())); }
  static bool Is(lua_State* L, int index) { return IsObject(L, index, TypeOf<T>()); }
  static std::string Name() { return TypeOf<T>().DisplayName(); }
};

template <typename T>
struct Stack<T*> {
  using Plain = std::remove_const_t<T>;
  static void Push(lua_State* L, T* pointer) {
    if (pointer == nullptr) {
      lua_pushnil(L);
    } else {
      PushReference(L, *pointer);
    }
  }
  static T* Get(lua_State* L, int index) {
    if (lua_type(L, index) <= LUA_TNIL) return nullptr;
    return static_cast<T*>(CheckObject(L, index, TypeOf<Plain>()));
  }
  static bool Is(lua_State* L, int index) {
    return lua_type(L, index) <= LUA_TNIL || IsObject(L, index, TypeOf<Plain>());
  }
  static std::string Name() { return TypeOf<Plain>().DisplayName(); }
};

template <typename T>
struct Stack<std::shared_ptr<T>> {
  using Plain = std::remove_const_t<T>;
  static void Push(lua_State* L, const std::shared_ptr<T>& pointer) { PushSharedPtr(L, pointer); }
  static std::shared_ptr<T> Get(lua_State* L, int index) {
    if (lua_type(L, index) <= LUA_TNIL) return nullptr;
    auto* object = static_cast<T*>(CheckObject(L, index, TypeOf<Plain>()));
    Box* box = ToBox(L, index);
    if (box->kind == BoxKind::Shared) return std::shared_ptr<T>(box->keep, object);
    if (box->kind == BoxKind::Value) {
      if constexpr (std::is_copy_constructible_v<Plain>) return std::make_shared<Plain>(*object);
    }
    throw ConversionError(index, "a managed " + Name() + " expected, got a " +
                                     (box->kind == BoxKind::Value ? "copied" : "borrowed") + " one");
  }
  static bool Is(lua_State* L, int index) { return Stack<T*>::Is(L, index); }
  static std::string Name() { return TypeOf<Plain>().DisplayName(); }
};

template <typename T>
struct Stack<engine::Ref<T>> {
  static void Push(lua_State* L, const engine::Ref<T>& ref) { Stack<T*>::Push(L, ref.Get()); }
  static engine::Ref<T> Get(lua_State* L, int index) { return engine::Ref<T>(Stack<T*>::Get(L, index)); }
  static bool Is(lua_State* L, int index) { return Stack<T*>::Is(L, index); }
  static std::string Name() { return TypeOf<T>().DisplayName(); }
};

// Pushes a function result or member value: references to reference types as the object
// itself, everything else through Stack.
template <typename R>
void PushResult(lua_State* L, R&& value) {
  using Plain = std::remove_cvref_t<R>;
  if constexpr (std::is_lvalue_reference_v<R> && std::is_class_v<Plain> && !ValueSemantics<Plain>::value) {
    PushReference(L, value);
  } else {
    Stack<Plain>::Push(L, value);
  }
}

}  // namespace engine::lua
