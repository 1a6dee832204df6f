// The config tables the unit tests read, as a small registry built in memory; each test passes
// the rows it needs.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "table/config.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

using TableRows = std::vector<std::pair<std::string, std::string>>;

// A TowerUpgrade row as JSON: the given attack values as MLevel1, MLevel2, ... and "0" for the
// remaining MLevel columns, which the table parses as a whole.
inline std::string UpgradeRow(int level, const std::vector<std::string>& mLevels) {
  std::string row = "{\"Level\": " + std::to_string(level);
  for (std::size_t n = 1; n <= 22; ++n) {
    row += ", \"MLevel" + std::to_string(n) + "\": \"" + (n <= mLevels.size() ? mLevels[n - 1] : "0") + "\"";
  }
  return row + "}";
}

inline std::shared_ptr<Config> UnitTables(const TableRows& tables) {
  TableFileBuilder builder;
  for (const auto& [name, rows] : tables) builder.Add(name, ParseTableJson(rows, name), name);
  return Config::Load(builder.Finish());
}
