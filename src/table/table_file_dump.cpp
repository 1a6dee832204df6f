/*
 * Turns a table file into JSON rows grouped by table name. Read checks the header first, then
 * takes one tag at a time, finds the table by field number and lets its entry convert the row.
 */
#include "table/table_file_dump.h"

#include "table/table_catalog.h"
#include "table/table_format_error.h"
#include "table/table_reader.h"

namespace {

std::string HeaderProblem(HeaderCheck check) {
  switch (check) {
    case HeaderCheck::BadMagic: return "not a table file (bad magic)";
    case HeaderCheck::BadVersion: return "unsupported format version";
    case HeaderCheck::BadBuildId: return "the build identifier differs from the expected one";
    case HeaderCheck::BadDigest: return "the body does not match the stored digest";
    case HeaderCheck::Ok: break;
  }
  return "header check passed";
}

}  // namespace

TableFileDump TableFileDump::Read(std::span<const std::uint8_t> file, std::optional<std::string_view> expectedBuildId) {
  TableStream stream(file);
  TableReader reader(stream);
  reader.SetStrict(true);
  const HeaderCheck check = reader.ReadHeader(expectedBuildId);
  if (check != HeaderCheck::Ok) {
    throw TableFormatError("header check " + std::string(HeaderCheckName(check)) + ": " + HeaderProblem(check));
  }
  TableFileDump dump;
  // Taken before the loop, while the position is still at the end of the header.
  dump.bodySize = stream.Length() - stream.Position();
  {
    // A second reader starts again at the first byte and steps over a string and a number to reach
    // the build identifier, without moving the main reader.
    TableStream headerStream(file);
    TableReader header(headerStream);
    header.ReadString();
    header.ReadInt32();
    dump.buildId = header.ReadString();
  }
  while (const auto tag = reader.ReadTag()) {
    // The position is already past the four-byte tag: at 104, the row's tag began at 100.
    const std::int64_t offset = reader.Position() - 4;
    const TableEntry* table = TableCatalog::FindByFieldNumber(TableTagField(*tag));
    if (!table || TableTagWire(*tag) != static_cast<std::uint32_t>(TableWireType::TableRow)) {
      reader.UnknownTag(*tag);
      continue;
    }
    TableJson& rows = dump.tables[std::string(table->Name())];
    if (rows.is_null()) rows = TableJson::array();
    try {
      rows.push_back(table->ReadRowJson(reader));
    } catch (const TableFormatError& e) {
      // The failed row was not appended, so after four good rows this reports row 5.
      throw TableFormatError("table " + std::string(table->Name()) + " row " + std::to_string(rows.size() + 1) +
                             " at offset " + std::to_string(offset) + ": " + e.what());
    }
  }
  return dump;
}
