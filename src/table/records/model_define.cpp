/*
 * Describes the table of model attach points, keyed by a string, through one schema shared by its
 * callers.
 */
#include "table/records/model_define.h"

#include "table/table_schema.h"

const TableSchema<ModelDefine>& ModelDefine::Schema() {
  static const TableSchema<ModelDefine> schema(
      "ModelDefine",
      RM_TABLE_COLUMN(ModelDefine, Model),
      RM_TABLE_COLUMN(ModelDefine, Center),
      RM_TABLE_COLUMN(ModelDefine, Head));
  return schema;
}
