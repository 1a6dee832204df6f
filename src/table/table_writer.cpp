/*
 * Builds a table body by appending little-endian values to one growing buffer, then wraps it as a
 * file. A field is a tag followed by its value; strings and nested blocks carry an int32 byte
 * count first.
 */
#include "table/table_writer.h"

#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/digest.h"
#include "core/hex.h"

namespace {

constexpr std::size_t kMaxCount = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

}  // namespace

// The range check must come before MakeTableTag, which masks to 16 bits: 65536 would silently
// become field 0. Field 5 as Int64 gives 0x00020005, written 05 00 02 00.
void TableWriter::WriteTag(std::uint32_t fieldNumber, TableWireType wire) {
  if (fieldNumber > kTableMaxFieldNumber) {
    throw std::invalid_argument("table field number " + std::to_string(fieldNumber) + " above 65535");
  }
  WriteInt32(MakeTableTag(fieldNumber, wire));
}

void TableWriter::WriteFloat(float value) { WriteLittle(std::bit_cast<std::uint32_t>(value)); }

void TableWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxCount) throw std::length_error("table string of " + std::to_string(bytes.size()) + " bytes");
  WriteInt32(static_cast<std::int32_t>(bytes.size()));
  WriteRaw(bytes);
}

std::size_t TableWriter::BeginBlock() {
  WriteInt32(0);
  return body_.size();
}

void TableWriter::EndBlock(std::size_t mark) {
  const std::size_t count = body_.size() - mark;
  if (count > kMaxCount) throw std::length_error("nested table record of " + std::to_string(count) + " bytes");
  // The mark is an offset just past the placeholder, so it survives buffer growth. A count of 300
  // is stored as 2C 01 00 00.
  for (std::size_t i = 0; i < 4; ++i) body_[mark - 4 + i] = static_cast<std::uint8_t>(count >> (8 * i));
}

core::Bytes TableWriter::ToFile(std::string_view buildId) const {
  TableWriter file;
  file.WriteString("TT");
  file.WriteInt32(4);
  file.WriteString(buildId);
  // The digest covers the body alone, not the header fields before it.
  file.WriteString(core::ToHex(core::Md5(body_)));
  file.WriteRaw(body_);
  return std::move(file.body_);
}
