/*
 * Carries out arbitrary-precision integer arithmetic by handing one mpz value to GMP's C
 * functions. The compound operators change the object in place, while Abs, Pow and negation fill a
 * new result. Parse and both TryParse forms share one strict text check, and the conversions to
 * native types ask FitsInt64 before they choose a path.
 */
#include "core/big_integer.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "core/errors.h"

namespace core {
namespace {

bool IsDecimal(std::string_view text) {
  std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
  // Rejects both an empty text (start 0, size 0) and a lone "-" (start 1, size 1).
  if (start == text.size()) return false;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

// SetInt64, SetUint64 and ToInt64 pass through GMP's long types; a 32-bit long would silently cut
// their values.
static_assert(sizeof(long) == sizeof(std::int64_t), "GMP's long must be 64-bit");

void BigInteger::SetInt64(std::int64_t value) { mpz_set_si(value_.get_mpz_t(), value); }
void BigInteger::SetUint64(std::uint64_t value) { mpz_set_ui(value_.get_mpz_t(), value); }

BigInteger BigInteger::FromDouble(double value) {
  // GMP cannot convert NaN or an infinity, so both must be dealt with before mpz_set_d.
  if (std::isnan(value)) return {};
  if (std::isinf(value)) throw std::overflow_error("infinity has no integer value");
  BigInteger result;
  mpz_set_d(result.value_.get_mpz_t(), value);
  return result;
}

BigInteger BigInteger::Parse(std::string_view text) {
  BigInteger result;
  if (!TryParse(text, result)) {
    // Long inputs are cut so that a bad data file cannot produce a megabyte-long message.
    constexpr std::size_t kShown = 80;
    const std::string shown =
        text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
    throw FormatError("not a decimal integer: \"" + shown + "\"");
  }
  return result;
}

std::optional<BigInteger> BigInteger::TryParse(std::string_view text) {
  BigInteger result;
  if (!TryParse(text, result)) return std::nullopt;
  return result;
}

// mpz_set_str by itself would tolerate white space, so IsDecimal decides first; when it refuses,
// result keeps its former value.
bool BigInteger::TryParse(std::string_view text, BigInteger& result) {
  if (!IsDecimal(text)) return false;
  // A string_view need not end in NUL, which mpz_set_str relies on.
  const std::string copy(text);
  return mpz_set_str(result.value_.get_mpz_t(), copy.c_str(), 10) == 0;
}

std::string BigInteger::ToString() const { return value_.get_str(10); }

bool BigInteger::FitsInt64() const { return mpz_fits_slong_p(value_.get_mpz_t()) != 0; }

std::int64_t BigInteger::ToInt64() const {
  if (!FitsInt64()) throw std::overflow_error("integer " + ToString() + " does not fit in 64 bits");
  return mpz_get_si(value_.get_mpz_t());
}

double BigInteger::ToDouble() const {
  if (FitsInt64()) return static_cast<double>(ToInt64());
  // GMP's own conversion truncates; the decimal text through strtod rounds to nearest and
  // yields ±HUGE_VAL (infinity) past the double range.
  const std::string text = ToString();
  return std::strtod(text.c_str(), nullptr);
}

BigInteger BigInteger::Abs() const {
  BigInteger result;
  mpz_abs(result.value_.get_mpz_t(), value_.get_mpz_t());
  return result;
}

BigInteger BigInteger::Pow(unsigned exponent) const {
  BigInteger result;
  // An exponent of 0 gives 1, even for a base of 0.
  mpz_pow_ui(result.value_.get_mpz_t(), value_.get_mpz_t(), exponent);
  return result;
}

BigInteger BigInteger::operator-() const {
  BigInteger result;
  mpz_neg(result.value_.get_mpz_t(), value_.get_mpz_t());
  return result;
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
  // GMP lets the output be one of its inputs, so x += x works without a temporary.
  mpz_add(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
  return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& other) {
  mpz_sub(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
  return *this;
}

BigInteger& BigInteger::operator*=(const BigInteger& other) {
  mpz_mul(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
  return *this;
}

BigInteger& BigInteger::operator/=(const BigInteger& other) {
  if (other.IsZero()) throw DivideByZeroError();
  // Pairs with mpz_tdiv_r in operator%=: -7 / 2 gives -3 and -7 % 2 gives -1, so quotient *
  // divisor + remainder is again -7. Both must keep the same rounding for this to hold.
  mpz_tdiv_q(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
  return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& other) {
  if (other.IsZero()) throw DivideByZeroError();
  mpz_tdiv_r(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
  return *this;
}

std::ostream& operator<<(std::ostream& out, const BigInteger& value) {
  return out << value.ToString();
}

// Mixes the sign and then each limb, lowest first. GMP stores no leading zero limbs, so equal
// values have equal limbs and hash alike, as operator== requires. Zero has no limbs and hashes to
// 1; 5 and -5 share their limbs but start from 2 and 0.
std::size_t BigInteger::Hash() const {
  const mpz_srcptr raw = value_.get_mpz_t();
  std::size_t hash = static_cast<std::size_t>(mpz_sgn(raw) + 1);
  const std::size_t limbs = mpz_size(raw);
  for (std::size_t i = 0; i < limbs; ++i) {
    hash ^= static_cast<std::size_t>(mpz_getlimbn(raw, static_cast<mp_size_t>(i))) +
            0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  }
  return hash;
}

}  // namespace core
