/*
 * Describes the tech table with a single schema object, constructed when Schema() is first called.
 */
#include "table/records/tech_define.h"

#include "table/table_schema.h"

const TableSchema<TechDefine>& TechDefine::Schema() {
  // DescValueInt is the only bool column and PerValue the only float. The entries follow the
  // declaration order of the struct, which makes a left-out field easy to spot.
  static const TableSchema<TechDefine> schema(
      "TechDefine",
      RM_TABLE_COLUMN(TechDefine, Type),
      RM_TABLE_COLUMN(TechDefine, PerValue),
      RM_TABLE_COLUMN(TechDefine, LevelMax),
      RM_TABLE_COLUMN(TechDefine, UpgradeInit),
      RM_TABLE_COLUMN(TechDefine, UpgradeIncrease),
      RM_TABLE_COLUMN(TechDefine, Name),
      RM_TABLE_COLUMN(TechDefine, Desc),
      RM_TABLE_COLUMN(TechDefine, DescValueInt),
      RM_TABLE_COLUMN(TechDefine, Icon),
      RM_TABLE_COLUMN(TechDefine, UnlockTargetId),
      RM_TABLE_COLUMN(TechDefine, UnlockTargetLevel),
      RM_TABLE_COLUMN(TechDefine, UnlockPveId),
      RM_TABLE_COLUMN(TechDefine, TechCard));
  return schema;
}
