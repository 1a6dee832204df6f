/*
 * Describes the table of level-based tower attack factors through one shared schema.
 */
#include "table/records/tower_addition_level_define.h"

#include "table/table_schema.h"

const TableSchema<TowerAdditionLevelDefine>& TowerAdditionLevelDefine::Schema() {
  // The column holds the bare Addition: 0.5 stands for a factor of 1.5.
  static const TableSchema<TowerAdditionLevelDefine> schema(
      "TowerAdditionLevelDefine",
      RM_TABLE_COLUMN(TowerAdditionLevelDefine, Id),
      RM_TABLE_COLUMN(TowerAdditionLevelDefine, Level),
      RM_TABLE_COLUMN(TowerAdditionLevelDefine, Addition));
  return schema;
}
