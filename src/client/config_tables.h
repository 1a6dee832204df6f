// The game-design tables at boot: the registry (Config.Instance) loaded from "Config.bin" in the
// packages on first use and kept for the process, with the row count of each table.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace client {

struct ConfigTables {
  // Table name and row count, in file order.
  std::vector<std::pair<std::string, std::size_t>> rows;

  std::size_t TotalRows() const;
  // The row count of a table, or 0 when it is not listed.
  std::size_t RowsOf(const std::string& table) const;
};

// Throws BootError when the file fails its header check; the registry's own errors (missing or
// malformed file, bad derived data) otherwise.
ConfigTables LoadConfigTables();

}  // namespace client
