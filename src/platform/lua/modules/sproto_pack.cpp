/*
 * Shrinks messages rich in zero bytes and restores them, each in one pass that appends to a new
 * string. Packing reads through a helper that fills up a short last group with zeros, so its loops
 * never meet a partial one. Unpacking follows the tags in the stream and checks how many bytes are
 * left before each read.
 */
#include "platform/lua/modules/sproto_pack.h"

#include <algorithm>
#include <array>

#include "core/errors.h"

namespace engine::lua {

namespace {

using Group = std::array<char, 8>;

// The caller keeps index below the group count, so start never passes the end. For 10 bytes, group
// 1 starts at 8, copies 2 bytes and keeps 6 zeros.
Group GroupAt(std::string_view input, std::size_t index) {
  Group group{};
  const std::size_t start = index * 8;
  const std::size_t count = std::min<std::size_t>(8, input.size() - start);
  std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(start), count, group.begin());
  return group;
}

int NonZero(const Group& group) {
  return static_cast<int>(std::count_if(group.begin(), group.end(), [](char byte) { return byte != 0; }));
}

// The count byte holds the groups after the first, so 255 stands for 256.
constexpr std::size_t kMaxRun = 256;

}  // namespace

std::string SprotoPack(std::string_view message) {
  const std::size_t groups = (message.size() + 7) / 8;
  std::string out;
  out.reserve(message.size() + message.size() / 8 + 2);
  std::size_t i = 0;
  while (i < groups) {
    const Group group = GroupAt(message, i);
    if (NonZero(group) == 8) {
      std::size_t end = i + 1;
      while (end < groups && end - i < kMaxRun && NonZero(GroupAt(message, end)) >= 6) ++end;
      out.push_back(static_cast<char>(0xff));
      out.push_back(static_cast<char>(end - i - 1));
      for (std::size_t g = i; g < end; ++g) {
        const Group raw = GroupAt(message, g);
        out.append(raw.data(), raw.size());
      }
      i = end;
      continue;
    }
    // At least one byte is zero here, so the tag can't become 0xff and be taken for a run. Bytes 8
    // 0 0 0 3 0 2 0 set bits 0, 4 and 6: tag 0x51, then 8 3 2.
    std::uint8_t tag = 0;
    std::string bytes;
    for (int b = 0; b < 8; ++b) {
      if (group[static_cast<std::size_t>(b)] != 0) {
        tag = static_cast<std::uint8_t>(tag | (1u << b));
        bytes.push_back(group[static_cast<std::size_t>(b)]);
      }
    }
    out.push_back(static_cast<char>(tag));
    out += bytes;
    ++i;
  }
  return out;
}

std::string SprotoUnpack(std::string_view packed) {
  std::string out;
  out.reserve(packed.size() * 2);
  std::size_t at = 0;
  while (at < packed.size()) {
    const auto tag = static_cast<std::uint8_t>(packed[at++]);
    if (tag == 0xff) {
      if (at >= packed.size()) throw core::FormatError("truncated sproto packing: run without a count");
      // A count of 0 still means one group of 8 bytes; 255 means 2048 bytes.
      const std::size_t bytes = (static_cast<std::size_t>(static_cast<std::uint8_t>(packed[at++])) + 1) * 8;
      if (packed.size() - at < bytes) throw core::FormatError("truncated sproto packing: short run");
      out.append(packed.substr(at, bytes));
      at += bytes;
      continue;
    }
    for (int b = 0; b < 8; ++b) {
      if (tag & (1u << b)) {
        if (at >= packed.size()) throw core::FormatError("truncated sproto packing: missing byte");
        out.push_back(packed[at++]);
      } else {
        out.push_back(0);
      }
    }
  }
  return out;
}

}  // namespace engine::lua
