// A campaign level.
#pragma once

#include <cstdint>
#include <string>

#include "core/list.h"

template <typename R>
class TableSchema;

struct LevelWorldDefine {
  // Key of GetLevelWorldById.
  std::int32_t Id = 0;
  // Map style; matches EnemyGroupDefine.Style.
  std::int32_t Style = 0;
  // Key of the LevelWorldMapDefine row with the grid.
  std::int32_t MapId = 0;
  // Enemy group of each of the ten waves; filled from the enemy groups after
  // loading when the file leaves it empty.
  core::List<std::int32_t> Levels;
  // Life multipliers of the waves as decimal text.
  core::List<std::string> AdditionHp;
  // Gold multiplier as decimal text.
  std::string Gold;
  std::string OfflineGold;
  float OfflineTower = 0;
  core::List<float> AwardBox5;
  core::List<float> AwardBox10;
  core::List<std::int32_t> PassDrop;
  core::List<std::int32_t> RandomDrop;

  static const TableSchema<LevelWorldDefine>& Schema();
};
