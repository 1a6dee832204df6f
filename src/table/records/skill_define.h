// A skill: its configuration file and its per-level arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/list.h"

template <typename R>
class TableSchema;

class SpellCfg;
class ActiveSkillCfg;
class PassiveSkillCfg;

struct SkillDefine {
  // Key of GetSkillById.
  std::int32_t Id = 0;
  std::string Name;
  std::string Icon;
  std::string IconAtlas;
  std::int32_t Level = 0;
  // Skill configuration file in the content packages: ".abi" active, anything else passive.
  std::string Cfg;
  // Sound played when the skill starts.
  std::string Sfx;
  // Per-level arguments: element level - 1 belongs to that skill level.
  core::List<float> SkillArgs1;
  core::List<float> SkillArgs2;
  core::List<float> SkillArgs3;
  core::List<float> ShowSkillArgs1;
  core::List<float> ShowSkillArgs2;
  core::List<float> ShowSkillArgs3;

  // The parsed skill configuration, filled on first use by the skill code and shared by every
  // unit with this skill. Not in the file.
  std::shared_ptr<SpellCfg> spellCfg;

  // The parsed configuration of an ".abi" (active) or ".pbi" (passive) file, read through the
  // package store on first use and cached in spellCfg. A wrong extension logs
  // "cfg extension is wrong" and the name; a cached configuration of the other kind gives none.
  // Defined with the skill code of the battle, which owns the configuration types.
  std::shared_ptr<::ActiveSkillCfg> ActiveSkillCfg();
  std::shared_ptr<::PassiveSkillCfg> PassiveSkillCfg();

  static const TableSchema<SkillDefine>& Schema();
};
