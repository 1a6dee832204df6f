/*
 * Describes the campaign-level table with a schema that is built when first asked for and then
 * reused.
 */
#include "table/records/level_world_define.h"

#include "table/table_schema.h"

const TableSchema<LevelWorldDefine>& LevelWorldDefine::Schema() {
  // Levels stays a column although it can be filled after loading. AdditionHp and Gold are text
  // fields in the record, so the schema binds them as strings, not as floats.
  static const TableSchema<LevelWorldDefine> schema(
      "LevelWorldDefine",
      RM_TABLE_COLUMN(LevelWorldDefine, Id),
      RM_TABLE_COLUMN(LevelWorldDefine, Style),
      RM_TABLE_COLUMN(LevelWorldDefine, MapId),
      RM_TABLE_COLUMN(LevelWorldDefine, Levels),
      RM_TABLE_COLUMN(LevelWorldDefine, AdditionHp),
      RM_TABLE_COLUMN(LevelWorldDefine, Gold),
      RM_TABLE_COLUMN(LevelWorldDefine, OfflineGold),
      RM_TABLE_COLUMN(LevelWorldDefine, OfflineTower),
      RM_TABLE_COLUMN(LevelWorldDefine, AwardBox5),
      RM_TABLE_COLUMN(LevelWorldDefine, AwardBox10),
      RM_TABLE_COLUMN(LevelWorldDefine, PassDrop),
      RM_TABLE_COLUMN(LevelWorldDefine, RandomDrop));
  return schema;
}
