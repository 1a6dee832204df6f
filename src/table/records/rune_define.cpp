/*
 * Describes the rune table with a schema that the first call of Schema() constructs and later
 * calls share.
 */
#include "table/records/rune_define.h"

#include "table/table_schema.h"

const TableSchema<RuneDefine>& RuneDefine::Schema() {
  // RefreshKind is the one list column; the other nine fields are single numbers, two of them
  // floats.
  static const TableSchema<RuneDefine> schema(
      "RuneDefine",
      RM_TABLE_COLUMN(RuneDefine, Id),
      RM_TABLE_COLUMN(RuneDefine, DropWeight),
      RM_TABLE_COLUMN(RuneDefine, ShowValue),
      RM_TABLE_COLUMN(RuneDefine, Value),
      RM_TABLE_COLUMN(RuneDefine, LevelMax),
      RM_TABLE_COLUMN(RuneDefine, CountMax),
      RM_TABLE_COLUMN(RuneDefine, ItemId),
      RM_TABLE_COLUMN(RuneDefine, Quality),
      RM_TABLE_COLUMN(RuneDefine, Kind),
      RM_TABLE_COLUMN(RuneDefine, RefreshKind));
  return schema;
}
