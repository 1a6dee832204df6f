// A tower type: one merge level of one tower line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/list.h"

template <typename R>
class TableSchema;

struct TowerDefine {
  // Key of GetTowerByType.
  std::int32_t Type = 0;
  std::string Name;
  // 1 melee, 2 range, 3 magic; any other value counts as magic (see KindIndex).
  std::int32_t Kind = 0;
  // Merge level from 1; selects MLevels[ComposeLevel - 1] of the tower-level row.
  std::int32_t ComposeLevel = 0;
  std::int32_t Star = 0;
  core::List<std::int32_t> ComposeTarget;
  // Tower line: the player's level and forge values are kept per line.
  std::int32_t UpgradeType = 0;
  std::int32_t ModelType = 0;
  // Attack divisor of this tower type.
  float AttackFix = 0;
  // Unit template, and the key into ModelDefine.
  std::string Model;
  float Scale = 0;
  std::string Icon;
  // Skill ids given to the tower.
  core::List<std::int32_t> Skill;
  std::int32_t ShowSkill = 0;
  std::string SkillInfo;
  float CD = 0;
  // Base attack range.
  float Range = 0;
  // Added to the critical-hit chance.
  float Crit = 0;
  std::string Info;
  std::int32_t DiscoveryType = 0;
  std::int32_t Power = 0;
  core::List<std::int32_t> UnlockAward;
  std::int32_t ItemId = 0;
  core::List<std::string> Assets;
  core::List<std::string> ModelEffect;
  // Bit mask of the monster Flag values the tower may target.
  std::int32_t TargetFlag = 3;

  // The kind as an index 0 (melee), 1 (range) or 2 (magic) into lists kept per kind: Kind 1
  // and 2 as they are, every other value as magic, so the index is always in range.
  std::size_t KindIndex() const { return Kind == 1 ? 0 : Kind == 2 ? 1 : 2; }

  static const TableSchema<TowerDefine>& Schema();
};
