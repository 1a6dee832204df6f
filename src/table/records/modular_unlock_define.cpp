/*
 * Describes the feature-unlock table with a schema that is constructed once and returned by
 * reference.
 */
#include "table/records/modular_unlock_define.h"

#include "table/table_schema.h"

const TableSchema<ModularUnlockDefine>& ModularUnlockDefine::Schema() {
  // The UnlockType entry names the data member; its type is the global enumeration ::UnlockType.
  static const TableSchema<ModularUnlockDefine> schema(
      "ModularUnlockDefine",
      RM_TABLE_COLUMN(ModularUnlockDefine, Id),
      RM_TABLE_COLUMN(ModularUnlockDefine, PveId),
      RM_TABLE_COLUMN(ModularUnlockDefine, RuneId),
      RM_TABLE_COLUMN(ModularUnlockDefine, GuideId),
      RM_TABLE_COLUMN(ModularUnlockDefine, UnlockType),
      RM_TABLE_COLUMN(ModularUnlockDefine, Tips));
  return schema;
}
