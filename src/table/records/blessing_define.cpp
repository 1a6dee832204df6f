/*
 * Lists the columns of a blessing row, tying each to its struct member.
 */
#include "table/records/blessing_define.h"

#include "table/table_schema.h"

const TableSchema<BlessingDefine>& BlessingDefine::Schema() {
  // Built on the first call and shared afterwards, so returned references stay valid until program
  // exit.
  static const TableSchema<BlessingDefine> schema(
      "BlessingDefine",
      RM_TABLE_COLUMN(BlessingDefine, Id),
      RM_TABLE_COLUMN(BlessingDefine, TowerKind),
      RM_TABLE_COLUMN(BlessingDefine, AttType),
      RM_TABLE_COLUMN(BlessingDefine, Init),
      RM_TABLE_COLUMN(BlessingDefine, Increase),
      RM_TABLE_COLUMN(BlessingDefine, Name),
      RM_TABLE_COLUMN(BlessingDefine, Desc));
  return schema;
}
