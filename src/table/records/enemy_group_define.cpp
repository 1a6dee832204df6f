/*
 * Lists the columns of an enemy group row.
 */
#include "table/records/enemy_group_define.h"

#include "table/table_schema.h"

const TableSchema<EnemyGroupDefine>& EnemyGroupDefine::Schema() {
  // troopList is left out because Config::PresetTroopLists derives it from Troops after loading.
  static const TableSchema<EnemyGroupDefine> schema(
      "EnemyGroupDefine",
      RM_TABLE_COLUMN(EnemyGroupDefine, Id),
      RM_TABLE_COLUMN(EnemyGroupDefine, Style),
      RM_TABLE_COLUMN(EnemyGroupDefine, Seq),
      RM_TABLE_COLUMN(EnemyGroupDefine, Troops));
  return schema;
}
