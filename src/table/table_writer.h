// Writes tagged fields in the table-file layout, and the whole file with its header and digest.
//
// Nested records are written in place: BeginBlock writes a placeholder byte count after the
// field's tag, EndBlock fills it in once the nested fields are written.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/bytes.h"
#include "table/table_wire_type.h"

class TableWriter {
 public:
  // Throws std::invalid_argument for a field number above 65535.
  void WriteTag(std::uint32_t fieldNumber, TableWireType wire);

  void WriteInt32(std::int32_t value) { WriteLittle(static_cast<std::uint32_t>(value)); }
  void WriteInt64(std::int64_t value) { WriteLittle(static_cast<std::uint64_t>(value)); }
  void WriteUInt32(std::uint32_t value) { WriteLittle(value); }
  void WriteUInt64(std::uint64_t value) { WriteLittle(value); }
  void WriteFloat(float value);
  void WriteBool(bool value) { body_.push_back(value ? 1 : 0); }
  void WriteBytes(std::span<const std::uint8_t> bytes);
  void WriteString(std::string_view text) { WriteBytes(core::AsBytes(text)); }
  // Bytes that are not a field: for hand-made faults in tests.
  void WriteRaw(std::span<const std::uint8_t> bytes) { body_.insert(body_.end(), bytes.begin(), bytes.end()); }

  // Returns the mark to hand to EndBlock.
  std::size_t BeginBlock();
  // Throws std::length_error when the nested record exceeds the int32 byte count.
  void EndBlock(std::size_t mark);

  const core::Bytes& Body() const { return body_; }

  // The complete file: magic "TT", version 4, the build identifier, the MD5 of the body in
  // lower-case hex, then the body.
  core::Bytes ToFile(std::string_view buildId) const;

 private:
  template <typename U>
  void WriteLittle(U value) {
    for (std::size_t i = 0; i < sizeof(U); ++i) body_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }

  core::Bytes body_;
};
