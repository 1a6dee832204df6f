/*
 * Each schema is a function-local static, built on the first call and then shared by reference for
 * the rest of the run.
 */
#include "sample_record.h"

#include "table/table_schema.h"

const TableSchema<SampleInner>& SampleInner::Schema() {
  static const TableSchema<SampleInner> schema("SampleInner", RM_TABLE_COLUMN(SampleInner, Speed),
                                               RM_TABLE_COLUMN(SampleInner, Count));
  return schema;
}

const TableSchema<SampleRecord>& SampleRecord::Schema() {
  // The tests write field numbers as zero-based positions in this list: Id is 0, Inner 8, Values 9
  // and Flag 12, so the order has to stay.
  static const TableSchema<SampleRecord> schema(
      "SampleRecord", RM_TABLE_COLUMN(SampleRecord, Id), RM_TABLE_COLUMN(SampleRecord, Big),
      RM_TABLE_COLUMN(SampleRecord, Mask), RM_TABLE_COLUMN(SampleRecord, Huge), RM_TABLE_COLUMN(SampleRecord, Rate),
      RM_TABLE_COLUMN(SampleRecord, Name), RM_TABLE_COLUMN(SampleRecord, Enabled), RM_TABLE_COLUMN(SampleRecord, Kind),
      RM_TABLE_COLUMN(SampleRecord, Inner), RM_TABLE_COLUMN(SampleRecord, Values),
      RM_TABLE_COLUMN(SampleRecord, Labels), RM_TABLE_COLUMN(SampleRecord, Kinds), RM_TABLE_COLUMN(SampleRecord, Flag));
  return schema;
}
