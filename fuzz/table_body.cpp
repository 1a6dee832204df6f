// The strict reader of whole table files (the table tool's dump) on a body behind a passing
// header.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_input.h"
#include "table/table_catalog.h"
#include "table/table_file_dump.h"
#include "table/table_format_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::TableFile(std::span<const std::uint8_t>(data, size), TableCatalog::kBuildId);
  try {
    TableFileDump::Read(file, TableCatalog::kBuildId);
  } catch (const TableFormatError&) {
  }
  return 0;
}
