/*
 * Describes the table of tower-kind bonuses through one lazily built schema.
 */
#include "table/records/tower_addition_all_define.h"

#include "table/table_schema.h"

const TableSchema<TowerAdditionAllDefine>& TowerAdditionAllDefine::Schema() {
  // Addition and AdditionHero are independent columns; neither is derived from the other here.
  static const TableSchema<TowerAdditionAllDefine> schema(
      "TowerAdditionAllDefine",
      RM_TABLE_COLUMN(TowerAdditionAllDefine, Id),
      RM_TABLE_COLUMN(TowerAdditionAllDefine, Level),
      RM_TABLE_COLUMN(TowerAdditionAllDefine, Addition),
      RM_TABLE_COLUMN(TowerAdditionAllDefine, AdditionHero));
  return schema;
}
