// The fixed-point bridge between single-precision rates and big integers: a rate enters big
// integer arithmetic scaled and truncated towards zero, and the product is divided back.
// The products are computed in float on purpose: 0.7 as (0.7f + 1) * 1000 is 1700 in single
// precision where double precision gives 1699, and the battle's numbers rely on that.
#pragma once

#include <cstdint>

#include "core/big_integer.h"

namespace fixed_point {

// trunc(x) as a big integer; NaN gives 0 and an infinity saturates to the 64-bit range.
core::BigInteger Trunc(float x);

// trunc(x * scale), the product in single precision.
inline core::BigInteger Scaled(float x, float scale = 1000) {
  const float product = x * scale;
  return Trunc(product);
}

// fx(x) = trunc((x + 1) * 1000): a bonus fraction as a factor in thousandths.
inline core::BigInteger Bonus(float x) {
  const float sum = x + 1;
  return Scaled(sum);
}

}  // namespace fixed_point
