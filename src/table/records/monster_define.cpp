/*
 * Describes the monster table through one schema object, made on first use and kept until the
 * program ends.
 */
#include "table/records/monster_define.h"

#include "table/table_schema.h"

const TableSchema<MonsterDefine>& MonsterDefine::Schema() {
  // Defaults come from the struct, not from this list: a default-constructed row has Flag 1, while
  // its other numbers are 0.
  static const TableSchema<MonsterDefine> schema(
      "MonsterDefine",
      RM_TABLE_COLUMN(MonsterDefine, Id),
      RM_TABLE_COLUMN(MonsterDefine, Name),
      RM_TABLE_COLUMN(MonsterDefine, MoveSpeed),
      RM_TABLE_COLUMN(MonsterDefine, HP),
      RM_TABLE_COLUMN(MonsterDefine, Gold),
      RM_TABLE_COLUMN(MonsterDefine, Model),
      RM_TABLE_COLUMN(MonsterDefine, Rainbow),
      RM_TABLE_COLUMN(MonsterDefine, Skill),
      RM_TABLE_COLUMN(MonsterDefine, Flag),
      RM_TABLE_COLUMN(MonsterDefine, DeadEffect),
      RM_TABLE_COLUMN(MonsterDefine, Handbook));
  return schema;
}
