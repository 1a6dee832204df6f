/*
 * Describes the level-map table through one shared schema, created by the first call of Schema().
 */
#include "table/records/level_world_map_define.h"

#include "table/table_schema.h"

const TableSchema<LevelWorldMapDefine>& LevelWorldMapDefine::Schema() {
  // Size and cells are separate columns that must agree: a 3 by 2 map needs 6 values in MapStr.
  static const TableSchema<LevelWorldMapDefine> schema(
      "LevelWorldMapDefine",
      RM_TABLE_COLUMN(LevelWorldMapDefine, Id),
      RM_TABLE_COLUMN(LevelWorldMapDefine, SizeX),
      RM_TABLE_COLUMN(LevelWorldMapDefine, SizeY),
      RM_TABLE_COLUMN(LevelWorldMapDefine, MapStr),
      RM_TABLE_COLUMN(LevelWorldMapDefine, MapName));
  return schema;
}
