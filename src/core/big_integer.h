// BigInteger: an arbitrary-precision signed integer value over GMP.
// Division truncates toward zero and the remainder takes the dividend's sign (as C's / and %);
// dividing by zero throws DivideByZeroError instead of trapping.
#pragma once

#include <gmpxx.h>

#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace core {

class BigInteger {
 public:
  BigInteger() = default;
  template <std::integral Int>
    requires(!std::same_as<Int, bool>)
  BigInteger(Int value) {  // NOLINT(google-explicit-constructor): integers mix freely
    if constexpr (std::is_signed_v<Int>) {
      SetInt64(static_cast<std::int64_t>(value));
    } else {
      SetUint64(static_cast<std::uint64_t>(value));
    }
  }

  // Truncates toward zero; NaN gives 0; an infinity throws std::overflow_error.
  static BigInteger FromDouble(double value);

  // Decimal text: an optional leading '-' and at least one digit, nothing else (no blanks, no
  // '+'). Throws FormatError quoting the text.
  static BigInteger Parse(std::string_view text);
  static std::optional<BigInteger> TryParse(std::string_view text);
  static bool TryParse(std::string_view text, BigInteger& result);

  std::string ToString() const;
  bool FitsInt64() const;
  // Throws std::overflow_error when the value does not fit.
  std::int64_t ToInt64() const;
  // Nearest double; beyond the double range gives ±infinity.
  double ToDouble() const;
  int Sign() const { return mpz_sgn(value_.get_mpz_t()); }
  bool IsZero() const { return Sign() == 0; }
  BigInteger Abs() const;
  BigInteger Pow(unsigned exponent) const;

  BigInteger operator-() const;
  BigInteger& operator+=(const BigInteger& other);
  BigInteger& operator-=(const BigInteger& other);
  BigInteger& operator*=(const BigInteger& other);
  BigInteger& operator/=(const BigInteger& other);
  BigInteger& operator%=(const BigInteger& other);

  friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
  friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
  friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
  friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
  friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }

  friend bool operator==(const BigInteger& a, const BigInteger& b) {
    return cmp(a.value_, b.value_) == 0;
  }
  friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
    return cmp(a.value_, b.value_) <=> 0;
  }

  friend std::ostream& operator<<(std::ostream& out, const BigInteger& value);

  const mpz_class& Raw() const { return value_; }
  std::size_t Hash() const;

 private:
  void SetInt64(std::int64_t value);
  void SetUint64(std::uint64_t value);

  mpz_class value_;
};

}  // namespace core

template <>
struct std::hash<core::BigInteger> {
  std::size_t operator()(const core::BigInteger& value) const noexcept { return value.Hash(); }
};
