/*
 * Lists the columns of a bullet row, including the nested BulletParam record.
 */
#include "table/records/bullet_define.h"

#include "table/table_schema.h"

const TableSchema<BulletDefine>& BulletDefine::Schema() {
  // BulletParam is a single column here; its own members are listed in BulletParam::Schema.
  static const TableSchema<BulletDefine> schema(
      "BulletDefine",
      RM_TABLE_COLUMN(BulletDefine, Id),
      RM_TABLE_COLUMN(BulletDefine, BulletType),
      RM_TABLE_COLUMN(BulletDefine, BulletModel),
      RM_TABLE_COLUMN(BulletDefine, BulletBoomEffect),
      RM_TABLE_COLUMN(BulletDefine, BulletParam),
      RM_TABLE_COLUMN(BulletDefine, BulletBoomSFX));
  return schema;
}
