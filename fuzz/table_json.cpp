// The JSON table sources that the table tool turns into a table file.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "table/table_format_error.h"
#include "table/table_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ParseTableJson(fuzz::Text(data, size), "Units.json");
  } catch (const TableFormatError&) {
  }
  return 0;
}
