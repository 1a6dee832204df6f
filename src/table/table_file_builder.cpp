/*
 * Turns JSON rows into a table file in two steps: Add encodes one table and keeps its bytes, and
 * Finish joins the kept bodies by field number and has the writer make the file. Bad rows are thus
 * reported by Add. Finish leaves the builder unchanged, so more tables can be added after it.
 */
#include "table/table_file_builder.h"

#include <algorithm>

#include "table/table_format_error.h"
#include "table/table_writer.h"

namespace {

std::string KnownTables() {
  std::string names;
  for (const TableEntry* table : TableCatalog::Tables()) names += (names.empty() ? "" : ", ") + std::string(table->Name());
  return names;
}

}  // namespace

void TableFileBuilder::Add(std::string_view tableName, const TableJson& rows, std::string_view sourceName) {
  const std::string source(sourceName);
  const TableEntry* entry = TableCatalog::FindByName(tableName);
  if (!entry) {
    throw TableFormatError(source + ": no table named \"" + std::string(tableName) + "\" (tables: " + KnownTables() + ")");
  }
  // Each table has one shared entry object, so equal pointers mean the same table.
  for (const Table& table : tables_) {
    if (table.entry == entry) {
      throw TableFormatError(source + ": table " + std::string(tableName) + " was already given by " + table.source);
    }
  }
  if (!rows.is_array()) throw TableFormatError(source + ": expected an array of rows");
  // Rows go to a local writer first: if one throws, tables_ is still unchanged.
  TableWriter writer;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    try {
      entry->WriteRowJson(rows[i], writer);
    } catch (const TableFormatError& e) {
      throw TableFormatError(source + ": row " + std::to_string(i + 1) + ": " + e.what());
    }
  }
  tables_.push_back({entry, source, writer.Body()});
}

core::Bytes TableFileBuilder::Finish(std::string_view buildId) const {
  std::vector<const Table*> ordered;
  // Sorting pointers leaves the stored bodies where they are.
  for (const Table& table : tables_) ordered.push_back(&table);
  std::sort(ordered.begin(), ordered.end(),
            [](const Table* a, const Table* b) { return a->entry->FieldNumber() < b->entry->FieldNumber(); });
  TableWriter body;
  for (const Table* table : ordered) body.WriteRaw(table->body);
  return body.ToFile(buildId);
}
