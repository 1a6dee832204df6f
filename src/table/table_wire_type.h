// Wire types of table-file fields and the 32-bit tags that carry them: bits 16..31 hold the
// wire type, bits 0..15 the field number within the record being read.
#pragma once

#include <cstdint>
#include <string_view>

enum class TableWireType : std::int32_t {
  None = 0,
  Int32 = 1,
  Int64 = 2,
  UInt32 = 3,
  UInt64 = 4,
  Float = 5,
  String = 6,
  Bool = 7,
  Enum = 8,
  Struct = 9,
  TableRow = 10,
};

constexpr std::uint32_t kTableMaxFieldNumber = 0xFFFF;

constexpr std::int32_t MakeTableTag(std::uint32_t fieldNumber, TableWireType wire) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(wire) << 16) |
                                   (fieldNumber & kTableMaxFieldNumber));
}

constexpr std::uint32_t TableTagField(std::int32_t tag) {
  return static_cast<std::uint32_t>(tag) & kTableMaxFieldNumber;
}

// The raw upper half; values above 10 are not wire types of this format.
constexpr std::uint32_t TableTagWire(std::int32_t tag) { return static_cast<std::uint32_t>(tag) >> 16; }

// "Int32", "Struct", ...; "unknown wire type" for codes outside the table.
std::string_view TableWireTypeName(TableWireType wire);
