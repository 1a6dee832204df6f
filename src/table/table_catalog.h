// The tables that the top-level record of "Config.bin" carries, by name and field number.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "table/table_entry.h"

class TableCatalog {
 public:
  // The build identifier that the client's registry expects in the header.
  static constexpr std::string_view kBuildId = "d41d8cd98f00b204e9800998ecf8427e";

  // Every table, in field-number order.
  static std::span<const TableEntry* const> Tables();
  static const TableEntry* FindByName(std::string_view name);
  static const TableEntry* FindByFieldNumber(std::uint32_t fieldNumber);
};
