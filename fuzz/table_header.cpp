// The table file's header check on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "table/table_catalog.h"
#include "table/table_format_error.h"
#include "table/table_reader.h"
#include "table/table_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Set up outside the try: only a TableFormatError thrown by ReadHeader counts as a refusal, and
  // any other exception escapes and fails the input.
  TableStream stream(std::span<const std::uint8_t>(data, size));
  TableReader reader(stream);
  try {
    reader.ReadHeader(TableCatalog::kBuildId);
  } catch (const TableFormatError&) {
  }
  return 0;
}
