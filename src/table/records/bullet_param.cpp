/*
 * Lists the columns of the flight parameters that are nested in a bullet row.
 */
#include "table/records/bullet_param.h"

#include "table/table_schema.h"

const TableSchema<BulletParam>& BulletParam::Schema() {
  // All seven members are floats, JumpCount included, so code that counts with it must convert.
  static const TableSchema<BulletParam> schema(
      "BulletParam",
      RM_TABLE_COLUMN(BulletParam, Angle),
      RM_TABLE_COLUMN(BulletParam, Speed),
      RM_TABLE_COLUMN(BulletParam, JumpCount),
      RM_TABLE_COLUMN(BulletParam, R),
      RM_TABLE_COLUMN(BulletParam, Delay),
      RM_TABLE_COLUMN(BulletParam, FlyDist),
      RM_TABLE_COLUMN(BulletParam, LifeTime));
  return schema;
}
