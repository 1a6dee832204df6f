// Turns bytes that should be UTF-8 into valid UTF-8 text: each maximal ill-formed subsequence
// (as the Unicode standard defines it) becomes one U+FFFD, everything else is kept as is.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace core {

std::string RepairUtf8(std::span<const std::uint8_t> bytes);
// The same into an existing string (its storage is reused where it can be).
void RepairUtf8Into(std::span<const std::uint8_t> bytes, std::string& out);

}  // namespace core
