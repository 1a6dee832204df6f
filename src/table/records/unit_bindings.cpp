/*
 * Makes five record types usable from Lua: for each, one chain registers the class name, a
 * constructor without arguments, and the fields as pairs of a script name and a member pointer.
 * The chains do not depend on each other and share just the registry passed in. The script names
 * are plain strings, so renaming a C++ member does not change the name given to scripts, while
 * changing a string breaks scripts that use the old one.
 */
#include "table/records/record_bindings.h"

#include "platform/lua/binding.h"
#include "table/records/buff_define.h"
#include "table/records/enemy_group_define.h"
#include "table/records/monster_define.h"
#include "table/records/skill_define.h"
#include "table/records/units_define.h"

void RegisterUnitRecordBindings(engine::lua::Registry& registry) {
  registry.Class<BuffDefine>("BuffDefine")
      .Constructor<>()
      .Field("Id", &BuffDefine::Id)
      .Field("EffectId", &BuffDefine::EffectId)
      .Field("BuffType", &BuffDefine::BuffType)
      .Field("Priority", &BuffDefine::Priority)
      .Field("AddRule", &BuffDefine::AddRule)
      .Field("MaxOverlayCount", &BuffDefine::MaxOverlayCount);

  // troopList is registered with a small first letter, unlike the other names here; Lua tells
  // upper and lower case apart, so scripts must write it exactly so.
  registry.Class<EnemyGroupDefine>("EnemyGroupDefine")
      .Constructor<>()
      .Field("Id", &EnemyGroupDefine::Id)
      .Field("Style", &EnemyGroupDefine::Style)
      .Field("Seq", &EnemyGroupDefine::Seq)
      .Field("Troops", &EnemyGroupDefine::Troops)
      .Field("troopList", &EnemyGroupDefine::troopList);

  registry.Class<MonsterDefine>("MonsterDefine")
      .Constructor<>()
      .Field("Id", &MonsterDefine::Id)
      .Field("Name", &MonsterDefine::Name)
      .Field("MoveSpeed", &MonsterDefine::MoveSpeed)
      .Field("HP", &MonsterDefine::HP)
      .Field("Gold", &MonsterDefine::Gold)
      .Field("Model", &MonsterDefine::Model)
      .Field("Rainbow", &MonsterDefine::Rainbow)
      .Field("Skill", &MonsterDefine::Skill)
      .Field("Flag", &MonsterDefine::Flag)
      .Field("DeadEffect", &MonsterDefine::DeadEffect)
      .Field("Handbook", &MonsterDefine::Handbook);

  registry.Class<SkillDefine>("SkillDefine")
      .Constructor<>()
      .Field("Id", &SkillDefine::Id)
      .Field("Name", &SkillDefine::Name)
      .Field("Icon", &SkillDefine::Icon)
      .Field("IconAtlas", &SkillDefine::IconAtlas)
      .Field("Level", &SkillDefine::Level)
      .Field("Cfg", &SkillDefine::Cfg)
      .Field("Sfx", &SkillDefine::Sfx)
      .Field("SkillArgs1", &SkillDefine::SkillArgs1)
      .Field("SkillArgs2", &SkillDefine::SkillArgs2)
      .Field("SkillArgs3", &SkillDefine::SkillArgs3)
      .Field("ShowSkillArgs1", &SkillDefine::ShowSkillArgs1)
      .Field("ShowSkillArgs2", &SkillDefine::ShowSkillArgs2)
      .Field("ShowSkillArgs3", &SkillDefine::ShowSkillArgs3);

  registry.Class<UnitsDefine>("UnitsDefine")
      .Constructor<>()
      .Field("Id", &UnitsDefine::Id)
      .Field("Power10", &UnitsDefine::Power10)
      .Field("Unit", &UnitsDefine::Unit);
}
