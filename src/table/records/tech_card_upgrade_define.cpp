/*
 * Describes the two-column table of tech-card upgrade costs through a schema built once and shared
 * by callers.
 */
#include "table/records/tech_card_upgrade_define.h"

#include "table/table_schema.h"

const TableSchema<TechCardUpgradeDefine>& TechCardUpgradeDefine::Schema() {
  static const TableSchema<TechCardUpgradeDefine> schema(
      "TechCardUpgradeDefine",
      RM_TABLE_COLUMN(TechCardUpgradeDefine, Level),
      RM_TABLE_COLUMN(TechCardUpgradeDefine, Cost));
  return schema;
}
