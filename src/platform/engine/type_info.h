// Run-time type identity of engine objects: a qualified name as scripts see it ("Engine.Transform",
// "Halvern.GameApp"), the base type, and for concrete components a factory, so that components
// can be found by base type (GetComponent(TypeInfo) finds derived types) and created by name.
//
// A class declares its identity with ENGINE_OBJECT_TYPE at the top of its body:
//
//   class Spinner : public engine::Component {
//     ENGINE_OBJECT_TYPE(Spinner, engine::Component, "Demo.Spinner")
//    ...
//
// The macro leaves the access level at public. A component that should be creatable by name
// (scene files, scripts) is registered once with TypeRegistry::Register<T>().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

class TypeInfo {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  // Copies a component of this type with its field values (see clone.h).
  using Cloner = std::unique_ptr<Component> (*)(const Component& original);

  TypeInfo(std::string name, const TypeInfo* base, Factory factory, Cloner cloner = nullptr)
      : name_(std::move(name)), base_(base), factory_(factory), cloner_(cloner) {}
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& Name() const { return name_; }
  const TypeInfo* Base() const { return base_; }
  // True for this type and every type derived from it.
  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
      if (t == &other) return true;
    }
    return false;
  }
  // Null for abstract types and types without a default constructor.
  Factory GetFactory() const { return factory_; }
  // Null for types that cannot be copied: abstract ones and those without a copy constructor.
  Cloner GetCloner() const { return cloner_; }

  template <typename Self, typename Base>
  static Factory FactoryFor() {
    // The bare Component does nothing on its own and is not creatable.
    if constexpr (std::is_base_of_v<Component, Self> && !std::is_same_v<Component, Self> &&
                  !std::is_abstract_v<Self> && std::is_default_constructible_v<Self>) {
      return []() -> std::unique_ptr<Component> { return std::make_unique<Self>(); };
    } else {
      return nullptr;
    }
  }

  template <typename Self>
  static Cloner ClonerFor() {
    if constexpr (std::is_base_of_v<Component, Self> && !std::is_same_v<Component, Self> &&
                  !std::is_abstract_v<Self> && std::is_copy_constructible_v<Self>) {
      return [](const Component& original) -> std::unique_ptr<Component> {
        return std::make_unique<Self>(static_cast<const Self&>(original));
      };
    } else {
      return nullptr;
    }
  }

 private:
  std::string name_;
  const TypeInfo* base_;
  Factory factory_;
  Cloner cloner_;
};

// Types that can be created by name. Engine types register themselves.
class TypeRegistry {
 public:
  static void Register(const TypeInfo& type);
  template <typename T>
  static void Register() { Register(T::StaticType()); }
  // Null when no type of that name was registered.
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
};

}  // namespace engine

// Declares the run-time type of a class derived (directly) from Base; Name is its qualified name.
#define ENGINE_OBJECT_TYPE(Self, Base, Name)                                                    \
 public:                                                                                        \
  using ThisType [[maybe_unused]] = Self;                                                                      \
  static const ::engine::TypeInfo& StaticType() {                                               \
    static_assert(std::is_base_of_v<Base, Self>, "ENGINE_OBJECT_TYPE: wrong base type");        \
    static const ::engine::TypeInfo info(Name, &Base::StaticType(),                             \
                                         ::engine::TypeInfo::FactoryFor<Self, Base>(),          \
                                         ::engine::TypeInfo::ClonerFor<Self>());                \
    return info;                                                                                \
  }                                                                                             \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); }

// Used only by engine::Object, the root of the hierarchy.
#define ENGINE_ROOT_TYPE(Self, Name)                                                            \
 public:                                                                                        \
  using ThisType [[maybe_unused]] = Self;                                                                      \
  static const ::engine::TypeInfo& StaticType() {                                               \
    static const ::engine::TypeInfo info(Name, nullptr, nullptr);                               \
    return info;                                                                                \
  }                                                                                             \
  virtual const ::engine::TypeInfo& GetType() const { return StaticType(); }
