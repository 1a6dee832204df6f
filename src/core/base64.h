// Base64 with the standard alphabet and '=' padding.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace core {

std::string Base64Encode(std::span<const std::uint8_t> data);
inline std::string Base64Encode(std::string_view data) { return Base64Encode(AsBytes(data)); }

// Strict: the length must be a multiple of 4, only alphabet characters, padding only at the end
// (at most two '='); no blanks or line breaks. Throws FormatError otherwise.
Bytes Base64Decode(std::string_view text);

}  // namespace core
