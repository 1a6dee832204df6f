// Hexadecimal text of bytes: written in lower case, read in either case.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace core {

std::string ToHex(std::span<const std::uint8_t> bytes);
std::string ToHex(std::string_view bytes);

// Throws FormatError on an odd length or a character that is not a hex digit.
Bytes FromHex(std::string_view text);

}  // namespace core
