// Small helpers for building and walking table files in the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/bytes.h"
#include "table/table_catalog.h"
#include "table/table_format_error.h"
#include "table/table_reader.h"
#include "table/table_schema.h"
#include "table/table_writer.h"

inline core::Bytes FileOf(const TableWriter& body) { return body.ToFile(TableCatalog::kBuildId); }

// Reads a file the way the client's registry does: header check, then every row whose tag is
// fieldNumber/TableRow through R's record routine. Rows of other tables are passed over (the
// registry knows every table); any other tag is ignored.
template <typename R>
std::vector<std::shared_ptr<R>> ReadRows(const core::Bytes& file, std::uint32_t fieldNumber) {
  TableStream stream(file);
  TableReader reader(stream);
  if (reader.ReadHeader(TableCatalog::kBuildId) != HeaderCheck::Ok) throw TableFormatError("header check failed");
  std::vector<std::shared_ptr<R>> rows;
  while (const auto tag = reader.ReadTag()) {
    if (*tag == MakeTableTag(fieldNumber, TableWireType::TableRow)) {
      rows.push_back(reader.ReadStruct<R>(&TableSchema<R>::Deserialize));
    } else if (TableTagWire(*tag) == static_cast<std::uint32_t>(TableWireType::TableRow)) {
      reader.ReadNested([](TableReader&) {});
    } else {
      reader.UnknownTag(*tag);
    }
  }
  return rows;
}

// Writes one row of R as a TableRow field (argument order as the tests read best).
template <typename R>
void WriteRow(TableWriter& writer, std::uint32_t fieldNumber, const R& row) {
  R::Schema().WriteRow(fieldNumber, row, writer);
}
