/*
 * Reads a whole number from loosely written text in one pass: digits from both sides of the point
 * go into one string, and the point and exponent become a single power-of-ten scale. That scale
 * then removes trailing zeros or appends them, and the plain digits go to BigInteger::TryParse.
 */
#include "table/lenient_big_integer.h"

#include <string>

#include "table/number_text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// "1.5E+20" collects the digits "15" with one fraction digit, so the scale is 20 - 1 = 19 and the
// result is 15 followed by 19 zeros.
std::optional<core::BigInteger> ParseLenientBigInteger(std::string_view text) {
  text = TrimSpace(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::string digits;
  bool anyDigit = false;
  // A comma counts only after a digit, and group sizes are not checked: "1,2,34" reads as 1234,
  // while ",5" is rejected.
  for (; i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && anyDigit)); ++i) {
    if (text[i] == ',') continue;
    digits.push_back(text[i]);
    anyDigit = true;
  }
  std::size_t fractionDigits = 0;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      digits.push_back(text[i]);
      ++fractionDigits;
    }
  }
  if (digits.empty()) return std::nullopt;

  // The exponent, bounded far beyond any digit count the result may have.
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      // Tested after each digit, so the accumulator cannot overflow however long the exponent text
      // is.
      if (exponent > static_cast<long long>(2 * kLenientBigIntegerMaxDigits)) return std::nullopt;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  const long long scale = exponent - static_cast<long long>(fractionDigits);
  if (scale < 0) {
    // Digits right of the point must all be zero for a whole number.
    const auto dropped = static_cast<std::size_t>(-scale);
    // More places are dropped than there are digits, so only zero is whole: "5E-3" is rejected,
    // "0E-3" gives 0.
    if (dropped > digits.size()) {
      if (digits.find_first_not_of('0') != std::string::npos) return std::nullopt;
      digits = "0";
    } else {
      // "12.50E+1" has the digits "1250" and scale -1; the one dropped digit is zero, so 125
      // remains.
      if (digits.find_first_not_of('0', digits.size() - dropped) != std::string::npos) return std::nullopt;
      digits.resize(digits.size() - dropped);
      if (digits.empty()) digits = "0";
    }
  } else {
    const std::size_t leading = digits.find_first_not_of('0');
    if (leading == std::string::npos) return core::BigInteger(0);
    // Measured before the zeros are appended, so an oversized result is refused without being
    // allocated.
    if (digits.size() - leading + static_cast<std::size_t>(scale) > kLenientBigIntegerMaxDigits) return std::nullopt;
    digits.append(static_cast<std::size_t>(scale), '0');
  }
  if (digits.size() > kLenientBigIntegerMaxDigits) return std::nullopt;
  // The sign goes in last because the counts and offsets above assume digits only.
  if (negative) digits.insert(digits.begin(), '-');
  return core::BigInteger::TryParse(digits);
}
