// Reads a whole table file into the JSON form that TableFileBuilder takes, strictly: a field
// the schema does not know is an error here (the client would silently misread it).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "table/header_check.h"
#include "table/table_json.h"

struct TableFileDump {
  std::string buildId;
  std::int64_t bodySize = 0;
  // Table name -> array of rows, tables in the order they first occur in the file.
  TableJson tables = TableJson::object();

  // Throws TableFormatError when the header check fails (naming the check) or the body is
  // malformed (naming the table, the row counted from 1 and its offset).
  static TableFileDump Read(std::span<const std::uint8_t> file, std::optional<std::string_view> expectedBuildId);
};
