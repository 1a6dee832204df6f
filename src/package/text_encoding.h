// Decoding content bytes into UTF-8 text, and splitting text into lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Halvern {

enum class TextEncoding { UTF8, ASCII, Latin1, UTF16LE, UTF16BE };

// The text as UTF-8. Ill-formed input never passes through: each ill-formed UTF-8 or UTF-16
// sequence becomes U+FFFD (one per maximal ill-formed part), ASCII bytes above 0x7F become '?'.
// A byte-order mark is decoded like any other character.
std::string DecodeText(std::span<const std::uint8_t> bytes, TextEncoding encoding);

// The lines of the text, without their ends ("\n", "\r\n" or "\r"); a line end at the very end
// does not start another line, so "a\nb\n" is two lines and "" none.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace Halvern
