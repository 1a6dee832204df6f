// Render-layer names and numbers (0 to 31). Built in: 0 "Default", 1 "UI", 2 "Battle"; more
// can be defined at start-up. Process-wide, main thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class RenderLayers {
 public:
  static constexpr int kCount = 32;

  RenderLayers() = delete;

  // -1 for an unknown name.
  static int LayerByName(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerName(int layer);
  // Names a layer. Throws std::out_of_range for a layer outside 0..31 and std::invalid_argument
  // for an empty name or one that another layer already has.
  static void Define(int layer, std::string name);
};

}  // namespace engine
