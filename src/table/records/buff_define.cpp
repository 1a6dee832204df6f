/*
 * Lists the columns of a buff row for the table code.
 */
#include "table/records/buff_define.h"

#include "table/table_schema.h"

const TableSchema<BuffDefine>& BuffDefine::Schema() {
  // A function-local static is initialized once, even when several threads make the first call.
  static const TableSchema<BuffDefine> schema(
      "BuffDefine",
      RM_TABLE_COLUMN(BuffDefine, Id),
      RM_TABLE_COLUMN(BuffDefine, EffectId),
      RM_TABLE_COLUMN(BuffDefine, BuffType),
      RM_TABLE_COLUMN(BuffDefine, Priority),
      RM_TABLE_COLUMN(BuffDefine, AddRule),
      RM_TABLE_COLUMN(BuffDefine, MaxOverlayCount));
  return schema;
}
