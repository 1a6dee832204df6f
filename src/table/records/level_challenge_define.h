// A challenge level: one enemy group on one map.
#pragma once

#include <cstdint>
#include <string>

#include "core/list.h"
#include "table/records/buff_type.h"

template <typename R>
class TableSchema;

struct LevelChallengeDefine {
  // Key of GetLevelChallengeById.
  std::int32_t Id = 0;
  std::int32_t Style = 0;
  // Key of the LevelWorldMapDefine row with the grid.
  std::int32_t MapId = 0;
  // The single enemy group of the challenge.
  std::int32_t EnemyGroup = 0;
  // Factor on the monster count of every troop.
  float EnemyNumber = 0;
  // Life multiplier as decimal text.
  std::string AdditionHp;
  // Battle-wide bonus that finishing this challenge grants in later ones.
  BuffType AwardBuffType = BuffType::AllAttack;
  // Size of that bonus; 0 or less grants none.
  float BuffValue = 0;
  core::List<std::int32_t> AwardItem;

  static const TableSchema<LevelChallengeDefine>& Schema();
};
