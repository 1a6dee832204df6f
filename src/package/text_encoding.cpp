/*
 * Turns content bytes into UTF-8 and cuts text into lines. DecodeText picks a path by encoding:
 * UTF-8 goes to a repair routine, ASCII is copied byte by byte, and the rest become code points
 * that AppendUtf8 writes out. Nothing here keeps state between calls.
 */
#include "package/text_encoding.h"

#include <string>

#include "core/errors.h"
#include "core/utf8_repair.h"

namespace Halvern {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a valid code point, since it checks neither for surrogates nor for the upper limit; its
// callers pass none of those. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string DecodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
  const auto unit = [&](std::size_t at) -> char32_t {
    const char32_t first = bytes[at], second = bytes[at + 1];
    return bigEndian ? (first << 8) | second : first | (second << 8);
  };
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at + 1 < bytes.size()) {
    const char32_t first = unit(at);
    at += 2;
    if (first >= 0xD800 && first <= 0xDBFF) {
      if (at + 1 < bytes.size()) {
        const char32_t second = unit(at);
        if (second >= 0xDC00 && second <= 0xDFFF) {
          // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
          AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
          at += 2;
          continue;
        }
      }
      // The unit after a lone high surrogate is not consumed, so D800 0041 gives U+FFFD and then
      // "A".
      AppendUtf8(out, kReplacement);
    } else if (first >= 0xDC00 && first <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, first);
    }
  }
  if (at < bytes.size()) AppendUtf8(out, kReplacement);  // odd trailing byte
  return out;
}

}  // namespace

std::string DecodeText(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::UTF8:
      return core::RepairUtf8(bytes);
    case TextEncoding::ASCII: {
      // Starting from all '?' means only bytes below 0x80 need copying, and the length stays that
      // of the input.
      std::string out(bytes.size(), '?');
      for (std::size_t n = 0; n < bytes.size(); ++n) {
        if (bytes[n] < 0x80) out[n] = static_cast<char>(bytes[n]);
      }
      return out;
    }
    case TextEncoding::Latin1: {
      std::string out;
      out.reserve(bytes.size());
      // A Latin-1 byte is its own code point, so E9 becomes C3 A9.
      for (std::uint8_t b : bytes) AppendUtf8(out, b);
      return out;
    }
    case TextEncoding::UTF16LE:
      return DecodeUtf16(bytes, false);
    case TextEncoding::UTF16BE:
      return DecodeUtf16(bytes, true);
  }
  throw core::FormatError("unknown text encoding " + std::to_string(static_cast<int>(encoding)));
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c != '\n' && c != '\r') {
      ++at;
      continue;
    }
    lines.emplace_back(text.substr(start, at - start));
    // "\r\n" is stepped over as one line end, so "a\r\n\nb" gives "a", an empty line and "b".
    at += (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2u : 1u;
    start = at;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace Halvern
