/*
 * Copies bytes into a string and replaces whatever is not well-formed UTF-8. Pure ASCII is
 * detected first and copied whole. Otherwise a loop asks SequenceLength for each step: a positive
 * result is a run to keep, a negative one a run to replace.
 */
#include "core/utf8_repair.h"

#include <cstring>

namespace core {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at data[i], or the length of its maximal
// ill-formed prefix as a negative number (at least 1 byte is always consumed).
int SequenceLength(std::span<const std::uint8_t> data, std::size_t i) {
  const std::uint8_t lead = data[i];
  if (lead < 0x80) return 1;
  int length;
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0 and C1 could only begin overlong forms and F5 upward would pass U+10FFFF, so these leads
  // end at -1, as do stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrower second-byte ranges shut out overlong forms after E0 and F0, surrogates after ED
    // and values above U+10FFFF after F4.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    const std::size_t at = i + static_cast<std::size_t>(k);  // k is 1 to 3
    if (at >= data.size()) return -k;
    const std::uint8_t byte = data[at];
    const std::uint8_t lo = k == 1 ? low : 0x80;
    const std::uint8_t hi = k == 1 ? high : 0xBF;
    // The offending byte is not counted, so it is examined again as a lead: E2 82 41 gives -2,
    // then 41 is kept as "A".
    if (byte < lo || byte > hi) return -k;
  }
  return length;
}

bool AllAscii(std::span<const std::uint8_t> data) {
  std::size_t i = 0;
  for (; i + 8 <= data.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data.data() + i, 8);
    // Tests the top bit of eight bytes at once; byte order does not matter, and memcpy allows any
    // alignment.
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; i < data.size(); ++i) {
    if (data[i] & 0x80) return false;
  }
  return true;
}

}  // namespace

std::string RepairUtf8(std::span<const std::uint8_t> bytes) {
  std::string out;
  RepairUtf8Into(bytes, out);
  return out;
}

void RepairUtf8Into(std::span<const std::uint8_t> bytes, std::string& out) {
  const char* text = reinterpret_cast<const char*>(bytes.data());
  if (AllAscii(bytes)) {
    out.assign(text, bytes.size());
    return;
  }
  out.clear();
  // Only a first estimate: a single bad byte grows to the three bytes of the replacement.
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const int length = SequenceLength(bytes, i);
    if (length > 0) {
      out.append(text + i, static_cast<std::size_t>(length));
      i += static_cast<std::size_t>(length);
    } else {
      out.append(kReplacement);
      i += static_cast<std::size_t>(-length);
    }
  }
}

}  // namespace core
