// The registration DSL. One chain per type, usually in the bindings.cpp of the folder that
// owns the type:
//
//   registry.Class<Tower>("Tower")
//       .Base<Unit>()
//       .Constructor<int>()
//       .Method("Upgrade", &Tower::Upgrade)
//       .Method("Find", lua::Select<Unit*(int) const>(&Tower::Find))   // one overload of several
//       .Field("Level", &Tower::Level)
//       .ReadOnly("Id", &Tower::Id)
//       .Property("Range", &Tower::Range, &Tower::SetRange)
//       .Event("OnFire", &Tower::OnFire)
//       .Static("Create", &Tower::Create);
//
// Registering a name again adds an overload. Every field and writable property whose type
// has a JSON reader can also be set from scene files.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/event.h"
#include "platform/lua/invoke.h"
#include "platform/lua/json_value.h"
#include "platform/lua/stack_object.h"
#include "platform/lua/type_binding.h"

namespace engine::lua {

// Registers the script side of core::Event<A...> (event_binding.h).
template <typename... A>
void EnsureEventBinding();

// Picks one overload of an overloaded function or member function:
// Select<int(int) const>(&Foo::Bar), Select<void(std::string)>(&Free).
template <typename Signature, typename C>
constexpr auto Select(Signature C::*member) {
  // C is deduced from the argument while Signature is spelled out by the caller, and that explicit
  // type is what makes the compiler settle on one overload.
  return member;
}
template <typename Signature>
constexpr auto Select(Signature* function) {
  return function;
}

namespace detail {

// Pushes a member value: member objects of reference type as themselves (tied to the owner at
// `ownerIndex`), everything else through PushResult.
template <typename V>
void PushMemberValue(lua_State* L, V& value, int ownerIndex) {
  using Plain = std::remove_cv_t<V>;
  // Value types and handles are cheap to copy or carry their own identity, so only the remaining
  // class types are exposed in place. The const_cast is needed because a box holds its object as a
  // plain void*.
  if constexpr (std::is_class_v<Plain> && !ValueSemantics<Plain>::value && !IsHandle<Plain>::value) {
    PushMember(L, TypeOf<Plain>(), const_cast<Plain*>(&value), ownerIndex);
  } else {
    PushResult<V&>(L, value);
  }
}

// T is the registered type and C the class that declares the field, which may be a base of T. The
// void* was made from a T*, so it has to be cast back to T first; the member access then converts
// to C, adjusting the address if necessary.
template <typename T, typename C, typename M>
void FieldGet(lua_State* L, void* self, const Member& member) {
  // The target is type-erased, so this cast must name exactly the type AddField stored: a const
  // pointer to member.
  auto field = *static_cast<M C::* const*>(member.target.get());
  // Index 1 is where the owning object sits during a member read, so a member object pushed from
  // here is tied to that userdata.
  PushMemberValue(L, static_cast<T*>(self)->*field, 1);
}

// The script value is converted in full before the assignment, so a conversion that throws leaves
// the field as it was.
template <typename T, typename C, typename M>
void FieldSet(lua_State* L, void* self, int index, const Member& member) {
  auto field = *static_cast<M C::* const*>(member.target.get());
  static_cast<T*>(self)->*field = M(Stack<M>::Get(L, index));
}

// The scene-file counterpart of FieldSet: the same field lookup, but the value comes from JSON and
// no Lua state is involved.
template <typename T, typename C, typename M>
void FieldJson(void* self, const nlohmann::json& value, SceneReader& reader, const Member& member) {
  auto field = *static_cast<M C::* const*>(member.target.get());
  static_cast<T*>(self)->*field = JsonValue<M>::Read(value, reader);
}

// The target holds the variable's address, hence the two dereferences: one reaches the stored
// pointer, the other the variable. Owner index 0 marks the object as static, with no userdata to
// keep alive.
template <typename V>
void VariableGet(lua_State* L, void*, const Member& member) {
  PushMemberValue(L, **static_cast<V* const*>(member.target.get()), 0);
}

template <typename V>
void VariableSet(lua_State* L, void*, int index, const Member& member) {
  **static_cast<V* const*>(member.target.get()) = V(Stack<V>::Get(L, index));
}

// Unlike VariableGet, there is only one dereference, because the target owns the constant itself
// and not a pointer to it.
template <typename V>
void ConstantGet(lua_State* L, void*, const Member& member) {
  PushResult<const V&>(L, *static_cast<const V*>(member.target.get()));
}

// The value type a setter takes: its last parameter.
template <typename S>
using SetterValue = std::remove_cvref_t<
    std::tuple_element_t<std::tuple_size_v<typename std::conditional_t<std::is_member_function_pointer_v<S>, Callable<S>,
                                                                       CallableOf<S>>::Args> -
                             1,
                         typename std::conditional_t<std::is_member_function_pointer_v<S>, Callable<S>,
                                                     CallableOf<S>>::Args>>;

// A member has a single target, so getter and setter are stored together in one object that both
// the read and write functions cast back to.
template <typename G, typename S>
struct Accessors {
  G get;
  S set;
};

// Takes the setter's place in Accessors for read-only properties. The Add functions test for it at
// compile time, because SetterValue and PropertySet cannot be instantiated without a real setter.
struct NoSetter {};

// Serves instance and static properties alike: T is void for a static one, and the getter is then
// called without an object.
template <typename T, typename G, typename S>
void PropertyGet(lua_State* L, void* self, const Member& member) {
  const auto& accessors = *static_cast<const Accessors<G, S>*>(member.target.get());
  if constexpr (std::is_void_v<T>) {
    PushResult<decltype(std::invoke(accessors.get))>(L, std::invoke(accessors.get));
  } else {
    T& object = *static_cast<T*>(self);
    using R = decltype(std::invoke(accessors.get, object));
    // A getter returning an lvalue reference is treated like a field, so a class object behind it
    // is pushed in place and tied to the owner. A result returned by value has no owner and goes
    // through PushResult. A lambda has to spell out its reference return type to take the first
    // path.
    if constexpr (std::is_lvalue_reference_v<R>) {
      PushMemberValue(L, std::invoke(accessors.get, object), 1);
    } else {
      PushResult<R>(L, std::invoke(accessors.get, object));
    }
  }
}

// V is the setter's last parameter without reference and const, so a setter (T&, const
// std::string&) reads a std::string from the stack. The conversion finishes before the setter is
// entered.
template <typename T, typename G, typename S>
void PropertySet(lua_State* L, void* self, int index, const Member& member) {
  const auto& accessors = *static_cast<const Accessors<G, S>*>(member.target.get());
  using V = SetterValue<S>;
  if constexpr (std::is_void_v<T>) {
    std::invoke(accessors.set, V(Stack<V>::Get(L, index)));
  } else {
    std::invoke(accessors.set, *static_cast<T*>(self), V(Stack<V>::Get(L, index)));
  }
}

// There is no branch for a void T as in PropertySet, because AddStaticProperty never installs a
// JSON reader.
template <typename T, typename G, typename S>
void PropertyJson(void* self, const nlohmann::json& value, SceneReader& reader, const Member& member) {
  const auto& accessors = *static_cast<const Accessors<G, S>*>(member.target.get());
  using V = SetterValue<S>;
  std::invoke(accessors.set, *static_cast<T*>(self), JsonValue<V>::Read(value, reader));
}

// Lets AddField reject events at compile time, since they need their own binding and must be
// pushed in place.
template <typename E>
struct IsEvent : std::false_type {};
template <typename... A>
struct IsEvent<core::Event<A...>> : std::true_type {};

}  // namespace detail

// Holds nothing but a reference to the binding, and each call in a chain writes to it at once, so
// there is no closing step and the binding must outlive the builder. With T void it describes a
// namespace, which accepts static members only.
template <typename T>
class ClassBuilder {
 public:
  explicit ClassBuilder(TypeBinding& binding) : binding_(binding) {
    if constexpr (!std::is_void_v<T>) {
      if constexpr (EngineObject<T>) {
        // Ties the binding to the engine's own type description. The dynamic_cast yields null when
        // the engine object is not a T, and otherwise a pointer already adjusted to T, as the
        // accessors expect of their void* self.
        Registry::Global().SetEngineType(binding_, T::StaticType());
        binding_.fromEngineObject = [](engine::Object* object) -> void* { return dynamic_cast<T*>(object); };
      }
    }
  }

  template <typename B>
  ClassBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of the type");
    // The upcast goes through T because the base part may lie at another address under multiple
    // inheritance; reinterpreting the void* as B directly would then point at the wrong bytes.
    binding_.bases.push_back({&TypeOf<B>(), [](void* object) -> void* {
                                return static_cast<B*>(static_cast<T*>(object));
                              }});
    return *this;
  }

  // A constructor taking these parameter types: a copy for value types, a managed object
  // (std::make_shared) for classes.
  template <typename... A>
  ClassBuilder& Constructor() {
    // The kind is known only at run time, so both branches are compiled for every T, and the
    // constexpr tests keep the unsuitable one from breaking the build. A combination that fits
    // neither, such as an engine object, reaches the throw below during registration.
    if (binding_.kind == TypeKind::Value) {
      if constexpr (std::is_constructible_v<T, A...> && std::is_copy_constructible_v<T>) {
        return Constructor([](A... args) { return T(std::forward<A>(args)...); });
      }
    } else if constexpr (std::is_constructible_v<T, A...> && !EngineObject<T>) {
      return Constructor([](A... args) { return std::make_shared<T>(std::forward<A>(args)...); });
    }
    throw std::logic_error(binding_.DisplayName() + " cannot be constructed from scripts that way");
  }

  // A constructor given as a factory function; its result is pushed as any function result.
  template <typename F>
  ClassBuilder& Constructor(F factory) {
    // The constructor member is created on first use, and later calls add overloads to it. Script
    // arguments start at stack index 2 here, against 1 for Static.
    if (binding_.constructor == nullptr) {
      binding_.constructor = std::make_unique<Member>();
      binding_.constructor->owner = &binding_;
    }
    AddOverload(*binding_.constructor, detail::MakeFunction(std::move(factory), 2));
    return *this;
  }

  template <typename F>
  ClassBuilder& Method(std::string_view name, F method) {
    static_assert(!std::is_void_v<T>, "a namespace has only static members");
    // Repeating a method name reaches the same Member through MemberFor, so the new function joins
    // the earlier ones as another overload.
    AddOverload(MemberFor(name, MemberKind::Method, false), detail::MakeMethod<T>(std::move(method)));
    return *this;
  }

  template <typename F>
  ClassBuilder& Static(std::string_view name, F function) {
    AddOverload(MemberFor(name, MemberKind::Method, true), detail::MakeFunction(std::move(function), 1));
    return *this;
  }

  // Escape hatches: a lua_CFunction that reads its arguments and pushes its results itself
  // (the object, for a method, at stack index 1).
  ClassBuilder& RawMethod(std::string_view name, lua_CFunction function) {
    static_assert(!std::is_void_v<T>, "a namespace has only static members");
    AddOverload(MemberFor(name, MemberKind::Method, false), detail::MakeRaw(function, 2));
    return *this;
  }
  ClassBuilder& RawStatic(std::string_view name, lua_CFunction function) {
    AddOverload(MemberFor(name, MemberKind::Method, true), detail::MakeRaw(function, 1));
    return *this;
  }

  // A metamethod ("__add", "__lt", "__len", "__call", ...), called with the operands as
  // parameters; extra operands (Lua passes unary operands twice) are ignored.
  template <typename F>
  ClassBuilder& MetaMethod(std::string_view name, F function) {
    Member* member = nullptr;
    // Metamethods live in a list of their own, so MemberFor does not see them. Reusing an entry of
    // the same name lets "__mul" take both a vector and a number through two overloads.
    for (const auto& existing : binding_.metamethods) {
      if (existing->name == name) member = existing.get();
    }
    if (member == nullptr) {
      binding_.metamethods.push_back(std::make_unique<Member>());
      member = binding_.metamethods.back().get();
      member->name = std::string(name);
      member->owner = &binding_;
    }
    auto overload = detail::MakeFunction(std::move(function), 1);
    // The limit is lifted on this overload alone, so functions registered through Static keep the
    // one MakeFunction gave them.
    overload->maxArgs = kAnyCount;
    AddOverload(*member, std::move(overload));
    return *this;
  }

  // A data member: writable unless it is const.
  template <typename M, typename C>
  ClassBuilder& Field(std::string_view name, M C::*field) {
    // Constness is deduced as part of M: an int field gives M = int and is writable, a const int
    // field gives M = const int and is not.
    return AddField<M, C>(name, field, !std::is_const_v<M>);
  }
  template <typename M, typename C>
  ClassBuilder& ReadOnly(std::string_view name, M C::*field) {
    return AddField<M, C>(name, field, false);
  }

  // A property read through a getter: a member function, or a callable taking the object.
  template <typename G>
  ClassBuilder& Property(std::string_view name, G getter) {
    return AddProperty(name, std::move(getter), detail::NoSetter{}, false);
  }
  // A writable property: the setter is a member function or a callable (object, value).
  template <typename G, typename S>
  ClassBuilder& Property(std::string_view name, G getter, S setter) {
    return AddProperty(name, std::move(getter), std::move(setter), true);
  }

  template <typename V>
  ClassBuilder& StaticField(std::string_view name, V* variable) {
    Member& member = MemberFor(name, MemberKind::Field, true);
    // Only the address is kept, so the variable must live as long as scripts can reach the member.
    member.target = std::make_shared<V* const>(variable);
    member.get = &detail::VariableGet<V>;
    if constexpr (!std::is_const_v<V>) member.set = &detail::VariableSet<V>;
    member.typeName = Stack<std::remove_cv_t<V>>::Name();
    return *this;
  }
  template <typename V>
  ClassBuilder& StaticReadOnly(std::string_view name, V* variable) {
    // Adding const to the pointer makes StaticField deduce a const V, which skips its setter; no
    // separate flag is needed.
    StaticField(name, static_cast<const V*>(variable));
    return *this;
  }
  // A static property: a getter callable, and optionally a setter taking the value.
  template <typename G>
  ClassBuilder& StaticProperty(std::string_view name, G getter) {
    return AddStaticProperty(name, std::move(getter), detail::NoSetter{}, false);
  }
  template <typename G, typename S>
  ClassBuilder& StaticProperty(std::string_view name, G getter, S setter) {
    return AddStaticProperty(name, std::move(getter), std::move(setter), true);
  }
  template <typename V>
  ClassBuilder& Constant(std::string_view name, V value) {
    Member& member = MemberFor(name, MemberKind::Field, true);
    // The value is moved into storage the member shares ownership of, so a temporary may be
    // passed, unlike with StaticField.
    member.target = std::make_shared<const V>(std::move(value));
    member.get = &detail::ConstantGet<V>;
    member.typeName = Stack<V>::Name();
    return *this;
  }

  // Events: scripts subscribe with obj.Name:Add(fn) and unsubscribe with obj.Name:Remove(fn).
  template <typename C, typename... A>
  ClassBuilder& Event(std::string_view name, core::Event<A...> C::*event) {
    static_assert(std::is_base_of_v<C, T>, "the event belongs to another class");
    // The event's own type is registered first, so that its binding is in place before the name is
    // read below and before a script reaches the getter.
    EnsureEventBinding<A...>();
    Member& member = MemberFor(name, MemberKind::Event, false);
    member.target = std::make_shared<core::Event<A...> C::* const>(event);
    // The event is pushed as a member of the object at index 1, not copied, so subscriptions act
    // on the owner's event. No setter is installed, so scripts cannot replace it.
    member.get = [](lua_State* L, void* self, const Member& m) {
      auto field = *static_cast<core::Event<A...> C::* const*>(m.target.get());
      PushMember(L, TypeOf<core::Event<A...>>(), &(static_cast<T*>(self)->*field), 1);
    };
    member.typeName = TypeOf<core::Event<A...>>().DisplayName();
    return *this;
  }
  template <typename... A>
  ClassBuilder& StaticEvent(std::string_view name, core::Event<A...>* event) {
    EnsureEventBinding<A...>();
    Member& member = MemberFor(name, MemberKind::Event, true);
    // Stores the pointer to the event, which must outlive the binding; owner index 0 then pushes
    // it as a static object.
    member.target = std::make_shared<core::Event<A...>* const>(event);
    member.get = [](lua_State* L, void*, const Member& m) {
      PushMember(L, TypeOf<core::Event<A...>>(), *static_cast<core::Event<A...>* const*>(m.target.get()), 0);
    };
    member.typeName = TypeOf<core::Event<A...>>().DisplayName();
    return *this;
  }

  TypeBinding& Binding() { return binding_; }

 private:
  Member& MemberFor(std::string_view name, MemberKind kind, bool isStatic) {
    for (const auto& member : binding_.members) {
      // A static and an instance member may share a name. Within one of these groups only methods
      // may repeat: "Find" registered twice as a method gives one member with two overloads, while
      // a field and a method both called "Find" throw.
      if (member->name == name && member->isStatic == isStatic) {
        if (member->kind != kind || kind != MemberKind::Method) {
          throw std::logic_error(binding_.DisplayName() + "." + std::string(name) + " is registered twice");
        }
        return *member;
      }
    }
    // Members are allocated one by one, so their addresses stay put when the vector grows; the
    // back pointers set by AddOverload rely on that.
    binding_.members.push_back(std::make_unique<Member>());
    Member& member = *binding_.members.back();
    member.name = std::string(name);
    member.kind = kind;
    member.isStatic = isStatic;
    member.owner = &binding_;
    return member;
  }

  static void AddOverload(Member& member, std::unique_ptr<Overload> overload) {
    overload->member = &member;
    member.overloads.push_back(std::move(overload));
  }

  template <typename M, typename C>
  ClassBuilder& AddField(std::string_view name, M C::*field, bool writable) {
    static_assert(!std::is_void_v<T>, "a namespace has only static members");
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
    using Plain = std::remove_cv_t<M>;
    static_assert(!detail::IsEvent<Plain>::value, "register events with Event()");
    Member& member = MemberFor(name, MemberKind::Field, false);
    member.target = std::make_shared<M C::* const>(field);
    member.get = &detail::FieldGet<T, C, M>;
    // The compile-time test is required, not just the flag, because FieldSet assigns to the field
    // and would not compile for a const M.
    if constexpr (!std::is_const_v<M>) {
      if (writable) {
        member.set = &detail::FieldSet<T, C, M>;
        // Set only inside the writable branch, so a member registered with ReadOnly cannot be set
        // from scene files either.
        if constexpr (JsonReadable<Plain>) member.readJson = &detail::FieldJson<T, C, M>;
      }
    }
    member.typeName = Stack<Plain>::Name();
    return *this;
  }

  template <typename G, typename S>
  ClassBuilder& AddProperty(std::string_view name, G getter, S setter, bool writable) {
    static_assert(!std::is_void_v<T>, "a namespace has only static members");
    Member& member = MemberFor(name, MemberKind::Property, false);
    member.target = std::make_shared<const detail::Accessors<G, S>>(detail::Accessors<G, S>{std::move(getter), std::move(setter)});
    member.get = &detail::PropertyGet<T, G, S>;
    if constexpr (!std::is_same_v<S, detail::NoSetter>) {
      if (writable) {
        member.set = &detail::PropertySet<T, G, S>;
        // JSON is read as the type the setter takes, while typeName below comes from the getter's
        // result, so the two may differ.
        if constexpr (JsonReadable<detail::SetterValue<S>>) member.readJson = &detail::PropertyJson<T, G, S>;
      }
    }
    using R = std::remove_cvref_t<decltype(std::invoke(std::declval<G&>(), std::declval<T&>()))>;
    member.typeName = Stack<R>::Name();
    return *this;
  }

  template <typename G, typename S>
  ClassBuilder& AddStaticProperty(std::string_view name, G getter, S setter, bool writable) {
    Member& member = MemberFor(name, MemberKind::Property, true);
    member.target = std::make_shared<const detail::Accessors<G, S>>(detail::Accessors<G, S>{std::move(getter), std::move(setter)});
    // Passing void as T selects the branches that call the accessors without an object.
    member.get = &detail::PropertyGet<void, G, S>;
    if constexpr (!std::is_same_v<S, detail::NoSetter>) {
      if (writable) member.set = &detail::PropertySet<void, G, S>;
    }
    using R = std::remove_cvref_t<decltype(std::invoke(std::declval<G&>()))>;
    member.typeName = Stack<R>::Name();
    return *this;
  }

  TypeBinding& binding_;
};

// Collects name and value pairs into the binding in the order of the calls. The values are widened
// to 64-bit integers, so one list serves enums of different underlying types.
template <typename E>
class EnumBuilder {
 public:
  explicit EnumBuilder(TypeBinding& binding) : binding_(binding) {}
  EnumBuilder& Value(std::string name, E value) {
    binding_.enumValues.emplace_back(std::move(name), static_cast<std::int64_t>(value));
    return *this;
  }

 private:
  TypeBinding& binding_;
};

// The argument is evaluated first, so the binding has its name and kind before the builder exists;
// Constructor<A...>() depends on the kind being set.
template <typename T>
ClassBuilder<T> Registry::Class(std::string name) {
  return ClassBuilder<T>(Name(TypeOf<T>(), std::move(name), TypeKind::Class));
}

template <typename T>
ClassBuilder<T> Registry::Value(std::string name) {
  static_assert(std::is_copy_constructible_v<T>, "value types are copied");
  return ClassBuilder<T>(Name(TypeOf<T>(), std::move(name), TypeKind::Value));
}

template <typename E>
EnumBuilder<E> Registry::Enum(std::string name) {
  static_assert(std::is_enum_v<E>, "Enum<E>() needs an enum type");
  return EnumBuilder<E>(Name(TypeOf<E>(), std::move(name), TypeKind::Enum));
}

// A namespace has no C++ type to look its binding up by, so it is found by name and built with T =
// void.
inline ClassBuilder<void> Registry::Namespace(std::string name) { return ClassBuilder<void>(DeclareNamespace(name)); }

}  // namespace engine::lua

// Event proxies are registered with this DSL, so their definitions follow it.
#include "platform/lua/event_binding.h"
