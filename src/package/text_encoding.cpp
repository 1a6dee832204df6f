#include "package/text_encoding.h"

#include <string>

#include "core/errors.h"

namespace Halvern {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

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

// Length of the well-formed UTF-8 sequence at the start of s (Unicode table 3-7), or 0 with
// `consumed` set to the length of the maximal ill-formed prefix to replace.
std::size_t Utf8SequenceLength(std::span<const std::uint8_t> s, std::size_t& consumed) {
  const std::uint8_t lead = s[0];
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    consumed = 1;
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const bool inRange = k < s.size() && s[k] >= (k == 1 ? low : 0x80) && s[k] <= (k == 1 ? high : 0xBF);
    if (!inRange) {
      consumed = k;
      return 0;
    }
  }
  return length;
}

std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t consumed = 0;
    const std::size_t length = Utf8SequenceLength(bytes.subspan(at), consumed);
    if (length == 0) {
      AppendUtf8(out, kReplacement);
      at += consumed;
    } else {
      out.append(reinterpret_cast<const char*>(bytes.data() + at), length);
      at += length;
    }
  }
  return out;
}

std::string DecodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
  const auto unit = [&](std::size_t at) -> char32_t {
    return bigEndian ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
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
          AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
          at += 2;
          continue;
        }
      }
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
      return DecodeUtf8(bytes);
    case TextEncoding::ASCII: {
      std::string out(bytes.size(), '?');
      for (std::size_t n = 0; n < bytes.size(); ++n) {
        if (bytes[n] < 0x80) out[n] = static_cast<char>(bytes[n]);
      }
      return out;
    }
    case TextEncoding::Latin1: {
      std::string out;
      out.reserve(bytes.size());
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
    at += (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
    start = at;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace Halvern
