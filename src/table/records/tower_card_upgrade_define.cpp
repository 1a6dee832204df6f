/*
 * Describes the table of tower-card upgrades through a schema that is constructed once and
 * returned by reference.
 */
#include "table/records/tower_card_upgrade_define.h"

#include "table/table_schema.h"

const TableSchema<TowerCardUpgradeDefine>& TowerCardUpgradeDefine::Schema() {
  // Id is a column of its own; nothing here computes it from CardKind and Level.
  static const TableSchema<TowerCardUpgradeDefine> schema(
      "TowerCardUpgradeDefine",
      RM_TABLE_COLUMN(TowerCardUpgradeDefine, Id),
      RM_TABLE_COLUMN(TowerCardUpgradeDefine, CardKind),
      RM_TABLE_COLUMN(TowerCardUpgradeDefine, Level),
      RM_TABLE_COLUMN(TowerCardUpgradeDefine, Cost),
      RM_TABLE_COLUMN(TowerCardUpgradeDefine, Addition),
      RM_TABLE_COLUMN(TowerCardUpgradeDefine, TowerLevelMax));
  return schema;
}
