/*
 * Turns handshake text into lines, numbers and keys, and keys back into text. The parsers check
 * the whole input and return nullopt instead of a partial value, so a caller tests one result per
 * field. SplitLines returns views into its argument, which must outlive them.
 */
#include "network/handshake_text.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/base64.h"
#include "network/byte_order.h"

namespace Halvern {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An overflow sets ec, and a stop before the last character leaves end short; either rejects the
  // text.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<std::string_view> HandshakeText::SplitLines(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto feed = text.find('\n');
    // Without a further line feed, feed is npos and substr takes all that remains.
    parts.push_back(text.substr(0, feed));
    if (feed == std::string_view::npos) return parts;
    text.remove_prefix(feed + 1);
  }
}

std::optional<std::uint64_t> HandshakeText::ParseUnsigned(std::string_view text) {
  if (!AllDigits(text)) return std::nullopt;
  return ParseWhole<std::uint64_t>(text);
}

std::optional<std::int64_t> HandshakeText::ParseSigned(std::string_view text) {
  // A lone "-" leaves an empty rest, which AllDigits refuses.
  if (!AllDigits(text.starts_with('-') ? text.substr(1) : text)) return std::nullopt;
  return ParseWhole<std::int64_t>(text);
}

std::string HandshakeText::EncodeKey(std::uint64_t key) { return core::Base64Encode(ToLeu64(key)); }

std::optional<std::uint64_t> HandshakeText::DecodeKey(std::string_view text) {
  core::Bytes bytes;
  try {
    bytes = core::Base64Decode(text);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  // FromLittleEndian would ignore bytes past the eighth, so longer input has to be refused here.
  if (bytes.size() != 8) return std::nullopt;
  return FromLittleEndian<std::uint64_t>(bytes);
}

}  // namespace Halvern
