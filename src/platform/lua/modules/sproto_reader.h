// Reads one sproto struct message field by field, bounds-checked: a truncated or inconsistent
// message throws core::FormatError, never reads past the input.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::lua {

struct SprotoValue {
  int tag = 0;
  bool inSlot = false;        // a small integer or boolean held in the slot
  std::int64_t slotValue = 0;
  std::string_view data;      // the data-part bytes otherwise
};

class SprotoReader {
 public:
  explicit SprotoReader(std::string_view message);

  // The next field present in the message; false after the last.
  bool Next(SprotoValue& value);
  // The bytes the message occupies (trailing bytes are not part of it).
  std::size_t Size() const { return size_; }

 private:
  std::string_view message_;
  std::size_t slotCount_ = 0;
  std::size_t slot_ = 0;
  std::size_t dataOffset_ = 0;
  std::size_t size_ = 0;
  int tag_ = -1;
};

std::uint32_t ReadUint32(std::string_view bytes, std::size_t offset);

// Data-part payloads.
std::int64_t SprotoDataInteger(std::string_view data);
std::vector<std::int64_t> SprotoIntegerArray(std::string_view data);
std::vector<bool> SprotoBooleanArray(std::string_view data);
std::vector<std::string_view> SprotoBytesArray(std::string_view data);

}  // namespace engine::lua
