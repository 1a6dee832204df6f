/*
 * Collects slots and data in two buffers and joins them in Finish, since the count and the slots
 * come first but are complete only after the last field. The public methods turn a value into a
 * slot number or a payload, and Slot alone keeps the tag order. Each zero slot stands for the next
 * entry in data_, so the two buffers must grow together.
 */
#include "platform/lua/modules/sproto_writer.h"

#include <limits>
#include <stdexcept>

namespace engine::lua {

namespace {

bool FitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

void AppendLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

void AppendUint32(std::string& out, std::uint32_t value) { AppendLittleEndian(out, value, 4); }

void SprotoWriter::Slot(int tag, std::uint16_t value) {
  if (tag <= lastTag_ || tag > kSprotoMaxTag) throw std::logic_error("sproto fields must be written in ascending tag order");
  const int gap = tag - lastTag_ - 1;
  // The reader turns this odd number back into the gap: from tag 0 to tag 4 the gap is 3, stored
  // as 5. The largest gap, 0x7fff, gives 0xfffd and still fits 16 bits.
  if (gap > 0) slots_.push_back(static_cast<std::uint16_t>(2 * gap - 1));
  slots_.push_back(value);
  lastTag_ = tag;
}

void SprotoWriter::Data(int tag, std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("sproto field too large");
  // Slot goes first: if it throws for a bad tag, data_ is still unchanged.
  Slot(tag, 0);
  AppendUint32(data_, static_cast<std::uint32_t>(bytes.size()));
  data_.append(bytes);
}

void SprotoWriter::Integer(int tag, std::int64_t value) {
  // 0x7ffe becomes slot 0xfffe; 0x7fff would need 17 bits, so it goes to the data part.
  if (value >= 0 && value < 0x7fff) {
    Slot(tag, static_cast<std::uint16_t>((value + 1) * 2));
    return;
  }
  std::string bytes;
  AppendLittleEndian(bytes, static_cast<std::uint64_t>(value), FitsInt32(value) ? 4 : 8);
  Data(tag, bytes);
}

void SprotoWriter::Boolean(int tag, bool value) { Slot(tag, value ? 4 : 2); }

void SprotoWriter::Bytes(int tag, std::string_view bytes) { Data(tag, bytes); }

void SprotoWriter::IntegerArray(int tag, std::span<const std::int64_t> values) {
  std::string bytes;
  if (!values.empty()) {
    // One value outside 32 bits widens them all, because the payload has a single width byte. An
    // empty array has none.
    bool wide = false;
    for (std::int64_t value : values) wide = wide || !FitsInt32(value);
    const int size = wide ? 8 : 4;
    bytes.push_back(static_cast<char>(size));
    for (std::int64_t value : values) AppendLittleEndian(bytes, static_cast<std::uint64_t>(value), size);
  }
  Data(tag, bytes);
}

void SprotoWriter::BooleanArray(int tag, std::span<const bool> values) {
  std::string bytes;
  for (bool value : values) bytes.push_back(value ? 1 : 0);
  Data(tag, bytes);
}

void SprotoWriter::BytesArray(int tag, std::span<const std::string> items) {
  std::string bytes;
  for (const std::string& item : items) {
    AppendUint32(bytes, static_cast<std::uint32_t>(item.size()));
    bytes += item;
  }
  Data(tag, bytes);
}

std::string SprotoWriter::Finish() const {
  std::string out;
  out.reserve(2 + 2 * slots_.size() + data_.size());
  AppendLittleEndian(out, slots_.size(), 2);
  for (std::uint16_t slot : slots_) AppendLittleEndian(out, slot, 2);
  out += data_;
  return out;
}

}  // namespace engine::lua
