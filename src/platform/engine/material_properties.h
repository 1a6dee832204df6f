// Material properties: the named values a shader reads (colours, numbers, vectors, pictures).
// Names are turned into small integer ids once (IdOf) and the values are kept by id, so code
// that sets the same properties every frame looks no names up. Materials hold one bag each
// (picture_assets.h); a loaded material is shared by everything that shows it, so its values
// are shared as well. Main thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/color.h"
#include "platform/engine/vector4.h"

namespace engine {

class Asset;

class MaterialProperties {
 public:
  using Value = std::variant<float, Color, Vector4, std::shared_ptr<const Asset>>;

  // The id of a property name: the same name always gives the same id within the process.
  // Throws std::invalid_argument for an empty name.
  static int IdOf(std::string_view name);
  // The name of an id handed out by IdOf; empty for any other number.
  static std::string NameOf(int id);

  void SetFloat(int id, float value) { values_[id] = value; }
  void SetColor(int id, Color value) { values_[id] = value; }
  void SetVector(int id, Vector4 value) { values_[id] = value; }
  void SetPicture(int id, std::shared_ptr<const Asset> value) { values_[id] = std::move(value); }

  // Empty when the property is unset or holds another kind of value.
  std::optional<float> GetFloat(int id) const { return Get<float>(id); }
  std::optional<Color> GetColor(int id) const { return Get<Color>(id); }
  std::optional<Vector4> GetVector(int id) const { return Get<Vector4>(id); }
  std::shared_ptr<const Asset> GetPicture(int id) const { return Get<std::shared_ptr<const Asset>>(id).value_or(nullptr); }

  bool Has(int id) const { return values_.count(id) != 0; }
  std::size_t Count() const { return values_.size(); }

 private:
  template <typename T>
  std::optional<T> Get(int id) const {
    const auto it = values_.find(id);
    if (it == values_.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
  }

  std::map<int, Value> values_;
};

}  // namespace engine
