/*
 * Lists the columns of an effect row for the table code.
 */
#include "table/records/effect_define.h"

#include "table/table_schema.h"

const TableSchema<EffectDefine>& EffectDefine::Schema() {
  // Created on first use, which avoids depending on the initialization order of statics in other
  // source files.
  static const TableSchema<EffectDefine> schema(
      "EffectDefine",
      RM_TABLE_COLUMN(EffectDefine, Id),
      RM_TABLE_COLUMN(EffectDefine, AttachPos),
      RM_TABLE_COLUMN(EffectDefine, EffectModel),
      RM_TABLE_COLUMN(EffectDefine, EffectColor),
      RM_TABLE_COLUMN(EffectDefine, Type),
      RM_TABLE_COLUMN(EffectDefine, Priority));
  return schema;
}
