// A monster type.
#pragma once

#include <cstdint>
#include <string>

#include "core/list.h"

template <typename R>
class TableSchema;

struct MonsterDefine {
  // Key of GetMonsterById.
  std::int32_t Id = 0;
  std::string Name;
  // Base walking speed in world units per second.
  float MoveSpeed = 0;
  // Base life before the level's multipliers.
  float HP = 0;
  // Gold dropped on death (the number of coins shown is rounded up).
  float Gold = 0;
  // Unit template, and the key into ModelDefine.
  std::string Model;
  // The spawner may swap this monster for a bonus monster.
  bool Rainbow = false;
  // Skill ids given to the monster.
  core::List<std::int32_t> Skill;
  // Target class bits; a tower attacks the monster only when its TargetFlag shares one.
  std::int32_t Flag = 1;
  // Pooled effect spawned where the monster dies; "" means none.
  std::string DeadEffect;
  std::int32_t Handbook = 0;

  static const TableSchema<MonsterDefine>& Schema();
};
