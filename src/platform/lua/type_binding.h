// The process-wide type registry behind the script interface: one TypeBinding per native type,
// holding the members that ClassBuilder registered. The same member records serve scripts (the
// metatables built for each VM) and scene files (JSON field values), so a member is declared once.
//
// Registration happens at start-up, before the first VM is created; a VM exposes the types that
// are registered when it is created. Bindings never change afterwards, so VMs may cache pointers
// into them freely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/lua/lua_api.h"

namespace engine {
class Object;
class TypeInfo;
}

namespace engine::lua {

class TypeBinding;
struct Member;
class SceneReader;

// Script argument counts of an overload: kAnyCount for a trailing Params.
inline constexpr int kAnyCount = -1;

// One native callable as scripts call it. `entry` is a C closure body whose first upvalue is the
// Overload itself; `invoke` is the same call for overload dispatch; `match` tells whether the
// arguments on the stack suit it.
struct Overload {
  using Invoke = int (*)(lua_State* L, const Overload& overload);
  // `exact`: integers only where integers are taken (a first pass that prefers an integer
  // overload for 3 and a float one for 3.0); otherwise integral floats fit integers too.
  using Match = bool (*)(lua_State* L, int first, bool exact);

  lua_CFunction entry = nullptr;
  Invoke invoke = nullptr;
  Match match = nullptr;
  int first = 1;  // stack index of the first script argument (after self or the class table)
  int minArgs = 0;
  int maxArgs = 0;
  std::string signature;  // "(int32, string) -> boolean", for listings and errors
  std::vector<std::string> parameterTypes;
  std::vector<std::string> resultTypes;
  const Member* member = nullptr;
  std::shared_ptr<const void> target;  // the bound callable; its type is known to `entry`
};

enum class MemberKind : std::uint8_t { Method, Field, Property, Event };

struct Member {
  // Pushes the value of the member of `self` (null for static members).
  using Getter = void (*)(lua_State* L, void* self, const Member& member);
  // Assigns the script value at `index` to the member.
  using Setter = void (*)(lua_State* L, void* self, int index, const Member& member);
  // Assigns a value from a scene or template file.
  using JsonReader = void (*)(void* self, const nlohmann::json& value, SceneReader& reader,
                              const Member& member);

  std::string name;
  MemberKind kind = MemberKind::Method;
  bool isStatic = false;
  const TypeBinding* owner = nullptr;
  std::vector<std::unique_ptr<Overload>> overloads;  // methods, constructors, metamethods
  Getter get = nullptr;
  Setter set = nullptr;  // null: read-only
  JsonReader readJson = nullptr;
  std::shared_ptr<const void> target;  // member pointer or accessor pair; typed by get/set
  std::string typeName;                // value type of fields, properties and events

  bool ReadOnly() const { return set == nullptr; }
};

enum class TypeKind : std::uint8_t {
  Class,      // shared by reference: managed objects, engine objects, singletons
  Value,      // copied across the boundary
  Enum,       // a table of integers
  Namespace,  // only static members: free functions, static classes
};

struct BaseLink {
  const TypeBinding* type;
  void* (*upcast)(void* derived);
};

class TypeBinding {
 public:
  std::string name;   // qualified script name; empty while the type is only known to C++
  std::string label;  // display name of unnamed generic instances ("List<int32>")
  TypeKind kind = TypeKind::Class;
  const std::type_info* cppType = nullptr;
  std::uint32_t index = 0;  // dense, for per-VM tables
  std::vector<BaseLink> bases;
  std::vector<std::unique_ptr<Member>> members;  // registration order, instance and static
  std::unique_ptr<Member> constructor;           // called as the class table; null: none
  std::vector<std::unique_ptr<Member>> metamethods;  // "__add", "__lt", "__len", ...
  std::vector<std::pair<std::string, std::int64_t>> enumValues;

  // Storage of copied values (set when the C++ type is copy-constructible).
  std::size_t size = 0;
  std::size_t align = 0;
  void (*copyConstruct)(void* destination, const void* source) = nullptr;
  void (*destroy)(void* object) = nullptr;
  bool (*equals)(const void* a, const void* b) = nullptr;
  std::string (*toText)(const void* object) = nullptr;

  // Handle types (List<T>, Dictionary<K,V>) are copied, but every copy shares one native
  // object; this returns its address so that one shared object keeps one userdata.
  const void* (*identity)(const void* value) = nullptr;

  // Keys that are not member names: list indices, dictionary keys. Get pushes one value.
  void (*indexGet)(lua_State* L, void* self, int key) = nullptr;
  void (*indexSet)(lua_State* L, void* self, int key, int value) = nullptr;
  // Iteration with pairs(): pushes iterator function, state and first control value.
  int (*pairs)(lua_State* L, void* self) = nullptr;

  // Engine objects are held weakly; this is their engine type, and the cast from the root.
  const engine::TypeInfo* engineType = nullptr;
  void* (*fromEngineObject)(engine::Object* object) = nullptr;

  bool IsA(const TypeBinding& other) const;
  // `object` as a pointer to `target` (one of this type's bases, or this type); null when the
  // types are unrelated.
  void* Upcast(void* object, const TypeBinding& target) const;
  // Instance member by name, searching the bases; null when there is none.
  const Member* FindMember(std::string_view memberName) const;
  const Member* FindStatic(std::string_view memberName) const;
  // The script name, else the label, else the C++ name.
  std::string DisplayName() const;
  bool Registered() const { return !name.empty(); }
};

template <typename T>
class ClassBuilder;
template <typename E>
class EnumBuilder;

class Registry {
 public:
  static Registry& Global();

  // The registration DSL (class_builder.h). Class: shared by reference; Value: copied;
  // Namespace: free functions and static members under a name ("Engine").
  template <typename T>
  ClassBuilder<T> Class(std::string name);
  template <typename T>
  ClassBuilder<T> Value(std::string name);
  template <typename E>
  EnumBuilder<E> Enum(std::string name);
  ClassBuilder<void> Namespace(std::string name);

  // The binding of a namespace, created on first use.
  TypeBinding& DeclareNamespace(const std::string& name);

  // The binding of a C++ type, created empty on first use.
  TypeBinding& Declare(const std::type_info& type);
  const TypeBinding* Find(const std::type_info& type) const;
  const TypeBinding* FindByName(std::string_view name) const;
  const TypeBinding* FindEngineType(const engine::TypeInfo& type) const;
  // Every binding, in the order the types became known.
  const std::vector<TypeBinding*>& Types() const { return types_; }

  // Gives a binding its script name; a name used by another type throws std::logic_error.
  void SetName(TypeBinding& binding, std::string name);
  // SetName, then the kind; returns the binding.
  TypeBinding& Name(TypeBinding& binding, std::string name, TypeKind kind);
  void SetEngineType(TypeBinding& binding, const engine::TypeInfo& type);

  // Runs a folder's registration function once per process, however many times it is asked
  // for; returns whether it ran now. Registration functions that build on another folder's
  // types Use() that folder's function first.
  bool Use(std::string_view module, void (*registrar)(Registry&));

 private:
  std::vector<TypeBinding*> types_;
  std::vector<std::unique_ptr<TypeBinding>> owned_;
  std::unordered_map<std::type_index, TypeBinding*> byType_;
  std::unordered_map<std::string, TypeBinding*> byName_;
  std::unordered_map<const engine::TypeInfo*, TypeBinding*> byEngineType_;
  std::vector<std::string> modules_;
};

std::string DemangledName(const std::type_info& type);

namespace detail {

template <typename T>
concept EqualityComparable = requires(const T& a, const T& b) {
  { a == b } -> std::convertible_to<bool>;
};

template <typename T>
concept TextConvertible = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};

template <typename T>
TypeBinding& DeclareType() {
  TypeBinding& binding = Registry::Global().Declare(typeid(T));
  if constexpr (std::is_copy_constructible_v<T> && std::is_destructible_v<T> && !std::is_abstract_v<T>) {
    binding.size = sizeof(T);
    binding.align = alignof(T);
    binding.copyConstruct = [](void* destination, const void* source) {
      new (destination) T(*static_cast<const T*>(source));
    };
    binding.destroy = [](void* object) { static_cast<T*>(object)->~T(); };
  }
  if constexpr (EqualityComparable<T>) {
    binding.equals = [](const void* a, const void* b) {
      return static_cast<bool>(*static_cast<const T*>(a) == *static_cast<const T*>(b));
    };
  }
  if constexpr (TextConvertible<T>) {
    binding.toText = [](const void* object) { return std::string(static_cast<const T*>(object)->ToString()); };
  }
  return binding;
}

}  // namespace detail

// The binding of T (cv and reference qualifiers ignored).
template <typename T>
TypeBinding& TypeOf() {
  using Plain = std::remove_cvref_t<T>;
  if constexpr (!std::is_same_v<Plain, T>) {
    return TypeOf<Plain>();
  } else {
    static TypeBinding& binding = detail::DeclareType<T>();
    return binding;
  }
}

}  // namespace engine::lua
