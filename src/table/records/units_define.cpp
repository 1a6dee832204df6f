/*
 * Lists the three columns of a number unit in one schema, built on the first call.
 */
#include "table/records/units_define.h"

#include "table/table_schema.h"

const TableSchema<UnitsDefine>& UnitsDefine::Schema() {
  static const TableSchema<UnitsDefine> schema(
      "UnitsDefine",
      RM_TABLE_COLUMN(UnitsDefine, Id),
      RM_TABLE_COLUMN(UnitsDefine, Power10),
      RM_TABLE_COLUMN(UnitsDefine, Unit));
  return schema;
}
