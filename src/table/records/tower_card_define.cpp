/*
 * Describes the tower-card table through one schema, built on first use and shared afterwards.
 */
#include "table/records/tower_card_define.h"

#include "table/table_schema.h"

const TableSchema<TowerCardDefine>& TowerCardDefine::Schema() {
  // UpgradeType and CardKind are separate integer columns, both 0 in a default-constructed row.
  static const TableSchema<TowerCardDefine> schema(
      "TowerCardDefine",
      RM_TABLE_COLUMN(TowerCardDefine, UpgradeType),
      RM_TABLE_COLUMN(TowerCardDefine, CardKind),
      RM_TABLE_COLUMN(TowerCardDefine, TowerName),
      RM_TABLE_COLUMN(TowerCardDefine, TowerInfo),
      RM_TABLE_COLUMN(TowerCardDefine, Icon),
      RM_TABLE_COLUMN(TowerCardDefine, ItemId));
  return schema;
}
