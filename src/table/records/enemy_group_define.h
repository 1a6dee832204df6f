// One wave of a level: the troops of monsters it releases.
#pragma once

#include <cstdint>
#include <string>

#include "core/list.h"

template <typename R>
class TableSchema;

struct EnemyGroupDefine {
  // Key of GetEnemyGroupById.
  std::int32_t Id = 0;
  // Map style; a level row with an empty Levels takes the groups of its style.
  std::int32_t Style = 0;
  // Wave slot from 1 within a level of that style.
  std::int32_t Seq = 0;
  // One text per troop: integers separated by commas.
  core::List<std::string> Troops;

  // Troops parsed after loading: one list of integers per text (monster id, count, delay in
  // seconds, interval in tenths of a second). Not in the file.
  core::List<core::List<std::int32_t>> troopList;

  static const TableSchema<EnemyGroupDefine>& Schema();
};
