/*
 * Turns message bytes into tagged values without copying: the views handed out point into the
 * input, which must outlive them and the reader. The constructor walks the whole layout once and
 * checks each data length, so Next can slice the same entries later without comparing lengths
 * again. Next moves two cursors together, one over the slots and one over the data part. The free
 * functions decode a payload whose type the caller already knows.
 */
#include "platform/lua/modules/sproto_reader.h"

#include <string>

#include "core/errors.h"

namespace engine::lua {

namespace {

[[noreturn]] void Malformed(const char* what) { throw core::FormatError(std::string("malformed sproto message: ") + what); }

// Bytes pass through uint8_t first, or one of 0x80 and above would sign-extend into the higher
// bits. The caller checks the range.
std::uint64_t ReadLittleEndian(std::string_view bytes, std::size_t offset, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) {
    value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[offset + static_cast<std::size_t>(i)])) << (8 * i);
  }
  return value;
}

}  // namespace

std::uint32_t ReadUint32(std::string_view bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) Malformed("truncated size");
  return static_cast<std::uint32_t>(ReadLittleEndian(bytes, offset, 4));
}

SprotoReader::SprotoReader(std::string_view message) : message_(message) {
  if (message.size() < 2) Malformed("no header");
  slotCount_ = static_cast<std::size_t>(ReadLittleEndian(message, 0, 2));
  dataOffset_ = 2 + 2 * slotCount_;
  if (dataOffset_ > message.size()) Malformed("truncated slots");
  // The size of the whole message: every data entry follows the slots in order.
  std::size_t offset = dataOffset_;
  for (std::size_t i = 0; i < slotCount_; ++i) {
    if (ReadLittleEndian(message, 2 + 2 * i, 2) == 0) {
      const std::uint32_t length = ReadUint32(message, offset);
      // ReadUint32 has shown that offset + 4 lies within the message, so the subtraction can't
      // wrap.
      if (length > message.size() - offset - 4) Malformed("truncated data");
      offset += 4 + length;
    }
  }
  size_ = offset;
}

bool SprotoReader::Next(SprotoValue& value) {
  while (slot_ < slotCount_) {
    const auto slot = static_cast<std::uint16_t>(ReadLittleEndian(message_, 2 + 2 * slot_, 2));
    ++slot_;
    if (slot & 1) {
      // An odd slot skips tags: 5 adds 3, so from the initial -1 the next field gets tag 3.
      tag_ += (slot + 1) / 2;
      continue;
    }
    ++tag_;
    value.tag = tag_;
    if (slot == 0) {
      const std::uint32_t length = ReadUint32(message_, dataOffset_);
      value.inSlot = false;
      value.data = message_.substr(dataOffset_ + 4, length);
      dataOffset_ += 4 + length;
    } else {
      value.inSlot = true;
      // A value v is stored as (v + 1) * 2, so 2 gives 0 and 4 gives 1, which leaves 0 free to
      // mark a data entry.
      value.slotValue = slot / 2 - 1;
      value.data = {};
    }
    return true;
  }
  return false;
}

std::int64_t SprotoDataInteger(std::string_view data) {
  // The cast through int32_t restores the sign: ff ff ff ff gives -1.
  if (data.size() == 4) return static_cast<std::int32_t>(ReadLittleEndian(data, 0, 4));
  if (data.size() == 8) return static_cast<std::int64_t>(ReadLittleEndian(data, 0, 8));
  Malformed("integer of bad size");
}

std::vector<std::int64_t> SprotoIntegerArray(std::string_view data) {
  std::vector<std::int64_t> values;
  if (data.empty()) return values;
  const auto size = static_cast<std::size_t>(static_cast<std::uint8_t>(data[0]));
  // The first byte is the width of every element. A payload of that byte alone passes and gives an
  // empty list.
  if ((size != 4 && size != 8) || (data.size() - 1) % size != 0) Malformed("integer array of bad size");
  for (std::size_t offset = 1; offset < data.size(); offset += size) {
    values.push_back(SprotoDataInteger(data.substr(offset, size)));
  }
  return values;
}

std::vector<bool> SprotoBooleanArray(std::string_view data) {
  std::vector<bool> values;
  for (char byte : data) values.push_back(byte != 0);
  return values;
}

std::vector<std::string_view> SprotoBytesArray(std::string_view data) {
  std::vector<std::string_view> items;
  std::size_t offset = 0;
  while (offset < data.size()) {
    const std::uint32_t length = ReadUint32(data, offset);
    if (length > data.size() - offset - 4) Malformed("truncated array element");
    items.push_back(data.substr(offset + 4, length));
    offset += 4 + length;
  }
  return items;
}

}  // namespace engine::lua
