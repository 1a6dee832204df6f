/*
 * Describes the god-skin table as one lazily built schema, shared by all callers of Schema().
 */
#include "table/records/god_skin_define.h"

#include "table/table_schema.h"

const TableSchema<GodSkinDefine>& GodSkinDefine::Schema() {
  // The list covers the seven data fields of the struct, in declaration order.
  static const TableSchema<GodSkinDefine> schema(
      "GodSkinDefine",
      RM_TABLE_COLUMN(GodSkinDefine, Id),
      RM_TABLE_COLUMN(GodSkinDefine, Icon),
      RM_TABLE_COLUMN(GodSkinDefine, Name),
      RM_TABLE_COLUMN(GodSkinDefine, Desc),
      RM_TABLE_COLUMN(GodSkinDefine, God),
      RM_TABLE_COLUMN(GodSkinDefine, Param),
      RM_TABLE_COLUMN(GodSkinDefine, Model));
  return schema;
}
