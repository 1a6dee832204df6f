// The registry load as the client runs it (rows, indexes, derived lists) on a body behind a
// passing header.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_input.h"
#include "platform/engine/console.h"
#include "table/config.h"
#include "table/config_error.h"
#include "table/table_format_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::ConsoleCapture quiet;
  const auto file = fuzz::TableFile(std::span<const std::uint8_t>(data, size), Config::GetBuildID());
  try {
    Config::Load(file);
  } catch (const TableFormatError&) {
  } catch (const ConfigError&) {
  }
  return 0;
}
