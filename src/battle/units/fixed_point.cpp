/*
 * Converts a float to a big integer, with NaN as 0 and infinities as the 64-bit limits.
 */
#include "battle/units/fixed_point.h"

#include <cmath>
#include <limits>

namespace fixed_point {

core::BigInteger Trunc(float x) {
  if (std::isnan(x)) return 0;
  if (std::isinf(x)) {
    return x > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  return core::BigInteger::FromDouble(static_cast<double>(x));
}

}  // namespace fixed_point
