// SurfaceMaterial: a shader (by name) and its property values, float and colour, keyed by the
// process-wide numbers that PropertyId gives property names. Nothing is drawn headless: the
// values are the state the game and its tests read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/color.h"

namespace engine {

class SurfaceMaterial {
 public:
  explicit SurfaceMaterial(std::string shader = {}) : shaderName(std::move(shader)) {}

  std::string shaderName;

  // The same number for the same name, for the life of the process.
  static std::int32_t PropertyId(std::string_view name);

  // 0 (or white) for a property never set.
  float GetFloat(std::int32_t id) const;
  void SetFloat(std::int32_t id, float value) { floats_[id] = value; }
  Color GetColor(std::int32_t id) const;
  void SetColor(std::int32_t id, Color value) { colors_[id] = value; }

 private:
  std::unordered_map<std::int32_t, float> floats_;
  std::unordered_map<std::int32_t, Color> colors_;
};

}  // namespace engine
