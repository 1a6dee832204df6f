// Builds a whole table file from the JSON form of its tables: for each table an array of row
// objects keyed by column name. Tables are written in field-number order, rows in the order
// given, and in each row the columns that differ from their defaults in field-number order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "table/table_catalog.h"
#include "table/table_json.h"

class TableFileBuilder {
 public:
  // Converts and keeps one table's rows. sourceName (a file name) starts every error message,
  // followed by the row (counted from 1) and the column. Throws TableFormatError for an unknown
  // table, a table given twice, a row that is not an object, an unknown column or a bad value.
  void Add(std::string_view tableName, const TableJson& rows, std::string_view sourceName);

  core::Bytes Finish(std::string_view buildId = TableCatalog::kBuildId) const;

 private:
  struct Table {
    const TableEntry* entry;
    std::string source;
    core::Bytes body;
  };
  std::vector<Table> tables_;
};
