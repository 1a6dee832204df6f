/*
 * Builds the column schema of the god table, which ties the table name "GodDefine" to the fields
 * of the record. The schema is created once, on the first call of Schema(), and each later call
 * returns a reference to the same object.
 */
#include "table/records/god_define.h"

#include "table/table_schema.h"

const TableSchema<GodDefine>& GodDefine::Schema() {
  // A field added to the struct is not part of the schema until it gets an entry here. In the
  // AtkKind entry the name means the data member, which shares its name with the enumeration
  // ::AtkKind.
  static const TableSchema<GodDefine> schema(
      "GodDefine",
      RM_TABLE_COLUMN(GodDefine, Id),
      RM_TABLE_COLUMN(GodDefine, Name),
      RM_TABLE_COLUMN(GodDefine, Desc),
      RM_TABLE_COLUMN(GodDefine, UISort),
      RM_TABLE_COLUMN(GodDefine, UnlockPve),
      RM_TABLE_COLUMN(GodDefine, Skills),
      RM_TABLE_COLUMN(GodDefine, Skill1Name),
      RM_TABLE_COLUMN(GodDefine, Skill1Desc),
      RM_TABLE_COLUMN(GodDefine, Skill2Name),
      RM_TABLE_COLUMN(GodDefine, Skill2Desc),
      RM_TABLE_COLUMN(GodDefine, Blessing1),
      RM_TABLE_COLUMN(GodDefine, Blessing2),
      RM_TABLE_COLUMN(GodDefine, Blessing3),
      RM_TABLE_COLUMN(GodDefine, GodItemId),
      RM_TABLE_COLUMN(GodDefine, CardItemId),
      RM_TABLE_COLUMN(GodDefine, Model),
      RM_TABLE_COLUMN(GodDefine, Assets),
      RM_TABLE_COLUMN(GodDefine, AtkKind),
      RM_TABLE_COLUMN(GodDefine, AtkLevel),
      RM_TABLE_COLUMN(GodDefine, CDLevel),
      RM_TABLE_COLUMN(GodDefine, RangeLevel),
      RM_TABLE_COLUMN(GodDefine, Skins),
      RM_TABLE_COLUMN(GodDefine, DefaultSkin));
  return schema;
}
