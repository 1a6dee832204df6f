// Field values from scene and template files. JsonValue<T>::Read turns a JSON value into a T;
// ClassBuilder attaches a reader to every field and writable property whose type has one, so
// the registration that exposes a member to scripts also lets scene files set it.
//
//   booleans, numbers, strings    as JSON scalars (integers range-checked, floating-point
//                                 numbers within the range of the field's type)
//   enums                         an integer, or the name of a registered enum value
//   vectors, lists, optionals     arrays / null
//   registered value types        an object of field values, or an array of them in the
//                                 order the fields were registered ([1, 2, 3] for a vector)
//   engine objects (T*, Ref<T>)   a reference to another object or component of the same file,
//                                 resolved by the SceneReader
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/errors.h"
#include "core/list.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_info.h"
#include "platform/lua/stack_object.h"
#include "platform/lua/type_binding.h"

namespace engine::lua {

// Resolves references between the objects of one scene or template file.
class SceneReader {
 public:
  virtual ~SceneReader() = default;
  // The object or component that `reference` names, which must be a `type`; throws
  // core::FormatError when it names nothing of that type.
  virtual engine::Object* Resolve(const nlohmann::json& reference, const engine::TypeInfo& type) = 0;
};

// Assigns the fields named in a JSON object to `object` (of type `type`); an unknown or
// unassignable field throws core::FormatError.
void ReadJsonFields(const TypeBinding& type, void* object, const nlohmann::json& fields, SceneReader& reader);

template <typename T, typename Enable = void>
struct JsonValue;

// Class types with their own JsonValue, kept out of the generic reader of value types.
template <typename T>
struct JsonCustom : std::false_type {};
template <>
struct JsonCustom<std::string> : std::true_type {};
template <typename T>
struct JsonCustom<std::vector<T>> : std::true_type {};
template <typename T>
struct JsonCustom<core::List<T>> : std::true_type {};
template <typename T>
struct JsonCustom<std::optional<T>> : std::true_type {};
template <typename T>
struct JsonCustom<engine::Ref<T>> : std::true_type {};

template <typename T>
concept JsonReadable = requires(const nlohmann::json& value, SceneReader& reader) {
  { JsonValue<T>::Read(value, reader) } -> std::convertible_to<T>;
};

[[noreturn]] void ThrowJsonMismatch(const nlohmann::json& value, std::string_view expected);

template <>
struct JsonValue<bool> {
  static bool Read(const nlohmann::json& value, SceneReader&) {
    if (!value.is_boolean()) ThrowJsonMismatch(value, "boolean");
    return value.get<bool>();
  }
};

template <IntegerType T>
struct JsonValue<T> {
  static T Read(const nlohmann::json& value, SceneReader&) {
    if (value.is_number_integer()) {
      if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (std::in_range<T>(number)) return static_cast<T>(number);
      } else {
        const auto number = value.get<std::int64_t>();
        if (std::in_range<T>(number)) return static_cast<T>(number);
      }
      throw core::FormatError("number " + value.dump() + " is out of range for " + IntegerName<T>());
    }
    if (value.is_number_float()) {
      const double number = value.get<double>();
      if (std::trunc(number) == number && number >= -9.2e18 && number <= 9.2e18) {
        const auto integer = static_cast<std::int64_t>(number);
        if (std::in_range<T>(integer)) return static_cast<T>(integer);
      }
      throw core::FormatError("number " + value.dump() + " is not a " + IntegerName<T>());
    }
    ThrowJsonMismatch(value, "integer");
  }
};

// A JSON number as a T; one beyond T's range would become an infinity (or, converted, undefined).
template <std::floating_point T>
T ReadJsonNumber(const nlohmann::json& value) {
  if (!value.is_number()) ThrowJsonMismatch(value, "number");
  const double number = value.get<double>();
  if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max()))) {
    throw core::FormatError("number " + value.dump() + " is beyond the range of a " +
                            (sizeof(T) == sizeof(float) ? "float" : "double"));
  }
  return static_cast<T>(number);
}

template <std::floating_point T>
struct JsonValue<T> {
  static T Read(const nlohmann::json& value, SceneReader&) { return ReadJsonNumber<T>(value); }
};

template <>
struct JsonValue<std::string> {
  static std::string Read(const nlohmann::json& value, SceneReader&) {
    if (!value.is_string()) ThrowJsonMismatch(value, "string");
    return value.get<std::string>();
  }
};

template <typename T>
  requires std::is_enum_v<T>
struct JsonValue<T> {
  static T Read(const nlohmann::json& value, SceneReader& reader) {
    if (value.is_string()) {
      const std::string name = value.get<std::string>();
      for (const auto& [valueName, number] : TypeOf<T>().enumValues) {
        if (valueName == name) return static_cast<T>(number);
      }
      throw core::FormatError("'" + name + "' is not a value of " + TypeOf<T>().DisplayName());
    }
    return static_cast<T>(JsonValue<std::underlying_type_t<T>>::Read(value, reader));
  }
};

template <typename T>
struct JsonValue<std::optional<T>, std::enable_if_t<JsonReadable<T>>> {
  static std::optional<T> Read(const nlohmann::json& value, SceneReader& reader) {
    if (value.is_null()) return std::nullopt;
    return JsonValue<T>::Read(value, reader);
  }
};

template <typename T>
struct JsonValue<std::vector<T>, std::enable_if_t<JsonReadable<T>>> {
  static std::vector<T> Read(const nlohmann::json& value, SceneReader& reader) {
    if (!value.is_array()) ThrowJsonMismatch(value, "array");
    std::vector<T> items;
    items.reserve(value.size());
    for (const auto& item : value) items.push_back(JsonValue<T>::Read(item, reader));
    return items;
  }
};

template <typename T>
struct JsonValue<core::List<T>, std::enable_if_t<JsonReadable<T>>> {
  static core::List<T> Read(const nlohmann::json& value, SceneReader& reader) {
    return core::List<T>(JsonValue<std::vector<T>>::Read(value, reader));
  }
};

template <typename T>
struct JsonValue<T*, std::enable_if_t<EngineObject<T>>> {
  static T* Read(const nlohmann::json& value, SceneReader& reader) {
    if (value.is_null()) return nullptr;
    return dynamic_cast<T*>(reader.Resolve(value, T::StaticType()));
  }
};

template <typename T>
struct JsonValue<engine::Ref<T>> {
  static engine::Ref<T> Read(const nlohmann::json& value, SceneReader& reader) {
    return engine::Ref<T>(JsonValue<T*>::Read(value, reader));
  }
};

// Assigns the fields of `type` in registration order from a JSON array.
void ReadJsonFieldList(const TypeBinding& type, void* object, const nlohmann::json& values, SceneReader& reader);

// Registered value types: fields by name, or all fields in registration order.
template <typename T>
struct JsonValue<T, std::enable_if_t<std::is_class_v<T> && ValueSemantics<T>::value &&
                                     std::is_default_constructible_v<T> && !JsonCustom<T>::value>> {
  static T Read(const nlohmann::json& value, SceneReader& reader) {
    T result{};
    if (value.is_object()) {
      ReadJsonFields(TypeOf<T>(), &result, value, reader);
    } else if (value.is_array()) {
      ReadJsonFieldList(TypeOf<T>(), &result, value, reader);
    } else {
      ThrowJsonMismatch(value, TypeOf<T>().DisplayName());
    }
    return result;
  }
};

}  // namespace engine::lua
