// TDBattle::Util: helpers of the battle code. The compact text of big numbers shown in damage
// numbers ("1.23a" for 1,234,567), scene-object helpers, the asynchronous template loaders of
// the object pools, and small list and type helpers.
#pragma once

#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/big_integer.h"
#include "core/list.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_info.h"

namespace TDBattle {

namespace detail {

template <typename T>
concept SizedRange = requires(const T& c) {
  std::begin(c);
  std::end(c);
} && (requires(const T& c) { c.Count(); } || requires(const T& c) { c.size(); });

template <typename T>
concept TextType = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>;

}  // namespace detail

class Util {
 public:
  Util() = delete;

  // A number cut to its first ten characters of decimal text, and how many were cut off.
  struct BigInt {
    std::int64_t val = 0;
    std::int32_t exp = 0;
    bool operator==(const BigInt&) const = default;
  };

  // A unit of the compact number text: 10^v is written with the suffix name.
  struct BigIntUnit {
    std::int32_t v = 0;
    std::string name;
  };

  // Ascending: "a" = 10^6, "b" = 10^9, ... "z" = 10^81, then "aa" 10^84 ... "ee" 10^96.
  static const std::vector<BigIntUnit> bigIntUnits;

  // (value, 0) when the decimal text has at most ten characters (a sign counts); otherwise the
  // number formed by the first ten characters and the count of the others.
  static BigInt BigInteger2BigInt(const core::BigInteger& value);

  // The compact text: values below 1,001,000 in full, larger ones in the largest unit that
  // leaves more than 1 (up to 1000) with at most two decimals, rounded half away from zero and
  // without trailing zeros: 1234567 -> "1.23a", 1125000 -> "1.13a", 10^15 -> "1000c".
  // A negative value gets a minus sign before the text of its magnitude.
  static std::string ToBigIntStr(const core::BigInteger& value);

  // The object's component of type T, added first when it has none.
  template <typename T>
  static T* AddMissingComponent(engine::SceneObject* go) {
    RequireObject(go, "AddMissingComponent");
    if (T* existing = go->GetComponent<T>()) return existing;
    return go->AddComponent<T>();
  }
  // The same by run-time type; throws std::invalid_argument for a type that cannot be created.
  static engine::Component* AddMissingComponent(engine::SceneObject* go, const engine::TypeInfo& type);

  // Puts the object and all its descendants, active or not, on the render layer (0 to 31;
  // std::out_of_range otherwise).
  static void SetChildrenLayer(engine::SceneObject* go, int layer);

  // The node reached by the name path goName ("a/b") from trans; otherwise the first match of
  // a depth-first search through the children in order, each child searched the same way;
  // null when nothing matches.
  static engine::Transform* FindChild(engine::Transform* trans, std::string_view goName);

  // Start loading the template with that key, or every template with that key or label, from
  // the engine's asset store; the operations complete on a later frame.
  static std::shared_ptr<engine::AssetLoad<engine::ObjectTemplate>> LoadTemplateAsync(std::string key);
  static std::shared_ptr<engine::AssetsLoad<engine::ObjectTemplate>> LoadTemplatesAsync(std::string key);

  // Collections: sized containers that can be walked (lists, dictionaries, arrays), not text.
  template <typename T>
  static constexpr bool IsCollectionType() {
    using Plain = std::remove_cvref_t<T>;
    return detail::SizedRange<Plain> && !detail::TextType<Plain>;
  }

  // Removes every entry from index reserveCnt on when the list is longer; a negative count
  // throws std::invalid_argument.
  template <typename T>
  static void TrimExcess(core::List<T> list, int reserveCnt) {
    if (reserveCnt < 0) throw std::invalid_argument("TrimExcess: reserveCnt must be 0 or more");
    auto& items = list.Items();
    if (items.size() > static_cast<std::size_t>(reserveCnt)) {
      items.erase(items.begin() + reserveCnt, items.end());
    }
  }

 private:
  // Inline so that the compiler sees that nothing past it runs on a null object.
  static void RequireObject(const engine::SceneObject* go, const char* operation) {
    if (go == nullptr) ThrowNoObject(operation);
  }
  [[noreturn]] static void ThrowNoObject(const char* operation);
};

}  // namespace TDBattle
