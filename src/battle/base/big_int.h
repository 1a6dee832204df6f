// BigInt: the mantissa–exponent form in which scripts and scene settings hand large numbers to
// the battle (a god's attack, for one). It stands for val × 10^exp when exp is positive and for
// val alone otherwise; it converts implicitly to the battle's big integers.
#pragma once

#include <cstdint>

#include "core/big_integer.h"

struct BigInt {
  // Exponents beyond this raise std::overflow_error on conversion: a number of more than ten
  // thousand digits is never a game value, only a corrupt or hostile one.
  static constexpr std::int64_t kMaxExp = 10000;

  std::int64_t val = 0;
  std::int64_t exp = 0;

  core::BigInteger ToBigInteger() const;
  operator core::BigInteger() const { return ToBigInteger(); }  // NOLINT(google-explicit-constructor)

  bool operator==(const BigInt&) const = default;
};
