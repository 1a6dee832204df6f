/*
 * Describes the skill table through one shared schema, limited to the fields that come from the
 * file.
 */
#include "table/records/skill_define.h"

#include "table/table_schema.h"

const TableSchema<SkillDefine>& SkillDefine::Schema() {
  // spellCfg is left out on purpose of the column list: it is a runtime cache that the skill code
  // fills, so it has no column to be read from.
  static const TableSchema<SkillDefine> schema(
      "SkillDefine",
      RM_TABLE_COLUMN(SkillDefine, Id),
      RM_TABLE_COLUMN(SkillDefine, Name),
      RM_TABLE_COLUMN(SkillDefine, Icon),
      RM_TABLE_COLUMN(SkillDefine, IconAtlas),
      RM_TABLE_COLUMN(SkillDefine, Level),
      RM_TABLE_COLUMN(SkillDefine, Cfg),
      RM_TABLE_COLUMN(SkillDefine, Sfx),
      RM_TABLE_COLUMN(SkillDefine, SkillArgs1),
      RM_TABLE_COLUMN(SkillDefine, SkillArgs2),
      RM_TABLE_COLUMN(SkillDefine, SkillArgs3),
      RM_TABLE_COLUMN(SkillDefine, ShowSkillArgs1),
      RM_TABLE_COLUMN(SkillDefine, ShowSkillArgs2),
      RM_TABLE_COLUMN(SkillDefine, ShowSkillArgs3));
  return schema;
}
