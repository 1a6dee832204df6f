// Big-integer text as design tables write it, read in one fixed format whatever the process
// locale: surrounding white space, a leading sign, "," group separators in the integer part,
// a "." decimal point and an exponent ("1.5E+20", "2e3"). The value must be a whole number
// ("12.0" and "1.5E+1" are, "12.5" is not), and its digit count is bounded so that a hostile
// exponent cannot exhaust memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/big_integer.h"

inline constexpr std::size_t kLenientBigIntegerMaxDigits = 10000;

std::optional<core::BigInteger> ParseLenientBigInteger(std::string_view text);
