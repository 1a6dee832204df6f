// Writes one sproto struct message: a 16-bit slot count, the slots, then the data part.
// Fields go in ascending tag order; tags left out become skip slots. Small non-negative
// integers and booleans live in their slot, everything else in the data part with a 32-bit
// little-endian size.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::lua {

// Tags must stay below this so that any gap fits one skip slot.
inline constexpr int kSprotoMaxTag = 0x7fff;

class SprotoWriter {
 public:
  void Integer(int tag, std::int64_t value);
  void Boolean(int tag, bool value);
  // Strings, binaries and nested struct messages.
  void Bytes(int tag, std::string_view bytes);
  void IntegerArray(int tag, std::span<const std::int64_t> values);
  void BooleanArray(int tag, std::span<const bool> values);
  // Arrays of strings or of struct messages: each element with its own size.
  void BytesArray(int tag, std::span<const std::string> items);

  std::string Finish() const;

 private:
  void Slot(int tag, std::uint16_t value);
  void Data(int tag, std::string_view bytes);

  std::vector<std::uint16_t> slots_;
  std::string data_;
  int lastTag_ = -1;
};

void AppendUint32(std::string& out, std::uint32_t value);

}  // namespace engine::lua
