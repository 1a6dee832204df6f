/*
 * Expands a mantissa and a decimal exponent into one exact integer, rejecting an oversized
 * exponent before any power is computed.
 */
#include "battle/base/big_int.h"

#include <stdexcept>
#include <string>

core::BigInteger BigInt::ToBigInteger() const {
  if (exp <= 0) return val;
  if (exp > kMaxExp) {
    throw std::overflow_error("BigInt exponent " + std::to_string(exp) + " is too large (at most " +
                              std::to_string(kMaxExp) + ")");
  }
  // Here exp is between 1 and kMaxExp, so the cast to unsigned loses nothing; val 25 with exp 3
  // gives 25 × 1000 = 25000.
  return core::BigInteger(val) * core::BigInteger(10).Pow(static_cast<unsigned>(exp));
}
