// The card of a tower line.
#pragma once

#include <cstdint>
#include <string>

template <typename R>
class TableSchema;

// A default-constructed row has 0 in its numbers and empty strings, thanks to the initializers
// below.
struct TowerCardDefine {
  std::int32_t UpgradeType = 0;
  std::int32_t CardKind = 0;
  std::string TowerName;
  std::string TowerInfo;
  std::string Icon;
  std::int32_t ItemId = 0;

  static const TableSchema<TowerCardDefine>& Schema();
};
