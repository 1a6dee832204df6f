// Axis-aligned box by centre and size, grown point by point (interface layout arithmetic).
#pragma once

#include <algorithm>

#include "platform/engine/vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 size;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size_) : center(center_), size(size_) {}

  Vector3 Min() const { return center - size * 0.5f; }
  Vector3 Max() const { return center + size * 0.5f; }

  // The smallest box holding this one and the point.
  void Encapsulate(Vector3 point) {
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    SetMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
              {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
  }
  void SetMinMax(Vector3 lo, Vector3 hi) {
    size = hi - lo;
    center = lo + size * 0.5f;
  }
};

}  // namespace engine
