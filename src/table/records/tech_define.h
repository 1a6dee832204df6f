// A tech: its bonus per level.
#pragma once

#include <cstdint>
#include <string>

template <typename R>
class TableSchema;

struct TechDefine {
  // Key of GetTechByType.
  std::int32_t Type = 0;
  // Bonus per tech level.
  float PerValue = 0;
  std::int32_t LevelMax = 0;
  std::int32_t UpgradeInit = 0;
  std::int32_t UpgradeIncrease = 0;
  std::string Name;
  std::string Desc;
  bool DescValueInt = false;
  std::string Icon;
  std::int32_t UnlockTargetId = 0;
  std::int32_t UnlockTargetLevel = 0;
  std::int32_t UnlockPveId = 0;
  std::int32_t TechCard = 0;

  static const TableSchema<TechDefine>& Schema();
};
