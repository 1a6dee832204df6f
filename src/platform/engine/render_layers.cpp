/*
 * Maps layer numbers to names through one array indexed by layer number, which Define changes and
 * the two lookups read.
 */
#include "platform/engine/render_layers.h"

#include <array>
#include <stdexcept>

namespace engine {
namespace {

// The array is built on the first call. Slots without a name hold an empty string, which is how an
// unnamed layer is recognised.
std::array<std::string, RenderLayers::kCount>& Names() {
  static std::array<std::string, RenderLayers::kCount> names = [] {
    std::array<std::string, RenderLayers::kCount> n;
    n[0] = "Default";
    n[1] = "UI";
    n[2] = "Battle";
    return n;
  }();
  return names;
}

}  // namespace

int RenderLayers::LayerByName(std::string_view name) {
  // Without this check an empty name would match the first unnamed slot, which is layer 3 at
  // start.
  if (name.empty()) return -1;
  auto& names = Names();
  for (int i = 0; i < kCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string RenderLayers::LayerName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

void RenderLayers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    throw std::out_of_range("render layer " + std::to_string(layer) + " is outside 0.." + std::to_string(kCount - 1));
  }
  if (name.empty()) throw std::invalid_argument("a render layer name cannot be empty");
  int existing = LayerByName(name);
  // Giving a layer the name it already has is allowed. A new name replaces the old one, so after
  // Define(2, "Arena") a search for "Battle" returns -1.
  if (existing >= 0 && existing != layer) {
    throw std::invalid_argument("render layer name '" + name + "' is already layer " + std::to_string(existing));
  }
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
