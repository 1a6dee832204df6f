/*
 * Tests how a schema moves records between table fields, C++ structs and JSON, and how it reports
 * bad input. ReadOne wraps hand-written fields in a complete one-row file and reads it back
 * through the header check, so those tests cover the whole reading path. RoundTrip adds the
 * schema's own writer in front of it, and FromJson starts from JSON instead. The last tests cover
 * the JSON text helpers alone.
 */
#include "table/table_schema.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sample_record.h"
#include "table_test_files.h"

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr std::uint32_t kSampleTable = 1;

SampleRecord ReadOne(const TableWriter& rowFields) {
  TableWriter body;
  body.WriteTag(kSampleTable, TableWireType::TableRow);
  const std::size_t mark = body.BeginBlock();
  body.WriteRaw(rowFields.Body());
  body.EndBlock(mark);
  const auto rows = ReadRows<SampleRecord>(FileOf(body), kSampleTable);
  // Throws because the ASSERT macros work only in functions that return void, and indexing an
  // empty result would be undefined.
  if (rows.size() != 1) throw std::runtime_error("expected one row");
  return *rows[0];
}

SampleRecord FromJson(const TableJson& row) {
  // Starts from a default record, so columns absent from the JSON keep their defaults.
  SampleRecord record;
  SampleRecord::Schema().FromJson(row, record);
  return record;
}

SampleRecord RoundTrip(const SampleRecord& record) {
  TableWriter fields;
  SampleRecord::Schema().Write(record, fields);
  return ReadOne(fields);
}

// Values, labels and ids are interleaved on purpose: each list collects its own elements in file
// order, while the second Id, 2, replaces the first. Flag is not written and stays 7.
TEST(TableSchema, ListsKeepFileOrderAndTheLastScalarWins) {
  TableWriter fields;
  fields.WriteTag(9, TableWireType::Int32);
  fields.WriteInt32(5);
  fields.WriteTag(0, TableWireType::Int32);
  fields.WriteInt32(1);
  fields.WriteTag(10, TableWireType::String);
  fields.WriteString("b");
  fields.WriteTag(9, TableWireType::Int32);
  fields.WriteInt32(3);
  fields.WriteTag(10, TableWireType::String);
  fields.WriteString("a");
  fields.WriteTag(0, TableWireType::Int32);
  fields.WriteInt32(2);
  fields.WriteTag(9, TableWireType::Int32);
  fields.WriteInt32(9);

  const SampleRecord record = ReadOne(fields);
  EXPECT_EQ(record.Values.Items(), (std::vector<std::int32_t>{5, 3, 9}));
  EXPECT_EQ(record.Labels.Items(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(record.Id, 2);
  EXPECT_EQ(record.Flag, 7);
}

TEST(TableSchema, FieldsAfterAnUnknownTagAreStillReadByTheirColumns) {
  TableWriter fields;
  fields.WriteTag(0, TableWireType::Int32);
  fields.WriteInt32(4);
  // No value follows this tag, because the lenient reader moves past the tag alone. Four value
  // bytes here would be read as the next tag.
  fields.WriteTag(50, TableWireType::Int32);  // unknown: no value bytes are skipped
  fields.WriteTag(5, TableWireType::String);
  fields.WriteString("n");
  fields.WriteTag(9, TableWireType::Int32);
  fields.WriteInt32(1);
  fields.WriteTag(9, TableWireType::Int32);
  fields.WriteInt32(2);
  fields.WriteTag(12, TableWireType::Int32);
  fields.WriteInt32(3);
  fields.WriteTag(0, TableWireType::Int32);
  fields.WriteInt32(6);

  const SampleRecord record = ReadOne(fields);
  EXPECT_EQ(record.Id, 6);
  EXPECT_EQ(record.Name, "n");
  EXPECT_EQ(record.Values.Items(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(record.Flag, 3);
}

// The first Inner sets Speed to 1.5 and the second sets only Count. Speed must end as 0, which
// shows that the second occurrence replaces the record and does not merge into it.
TEST(TableSchema, NestedRecordStartsFreshEachTimeItOccurs) {
  TableWriter fields;
  for (const bool first : {true, false}) {
    fields.WriteTag(8, TableWireType::Struct);
    const std::size_t mark = fields.BeginBlock();
    if (first) {
      fields.WriteTag(0, TableWireType::Float);
      fields.WriteFloat(1.5f);
    }
    fields.WriteTag(1, TableWireType::Int32);
    fields.WriteInt32(first ? 5 : 7);
    fields.EndBlock(mark);
  }
  const SampleRecord record = ReadOne(fields);
  EXPECT_EQ(record.Inner.Speed, 0.0f);
  EXPECT_EQ(record.Inner.Count, 7);
}

TEST(TableSchema, TagWithAKnownNumberButAnotherWireTypeIsUnknown) {
  TableWriter fields;
  fields.WriteTag(0, TableWireType::String);  // Id is Int32: ignored, and no value bytes skipped
  fields.WriteTag(1, TableWireType::Int64);
  fields.WriteInt64(-3);
  const SampleRecord record = ReadOne(fields);
  EXPECT_EQ(record.Id, 0);
  EXPECT_EQ(record.Big, -3);

  // Reads the fields directly, with neither header nor row around them, so the offending tag is at
  // offset 0.
  TableStream stream(fields.Body());
  TableReader strict(stream);
  strict.SetStrict(true);
  SampleRecord into;
  EXPECT_THAT([&] { SampleRecord::Schema().Read(into, strict); },
              ThrowsMessage<TableFormatError>("Unknown field 0 with wire type 6 at offset 0"));
}

TEST(TableSchema, WriterLeavesOutDefaultsIncludingNonZeroOnes) {
  TableWriter empty;
  SampleRecord::Schema().Write(SampleRecord{}, empty);
  EXPECT_TRUE(empty.Body().empty());

  SampleRecord zeroFlag;
  zeroFlag.Flag = 0;
  // Negative zero compares equal to the default 0, so an ordinary comparison would leave it out
  // and lose the sign.
  zeroFlag.Rate = -0.0f;
  const SampleRecord back = RoundTrip(zeroFlag);
  EXPECT_EQ(back.Flag, 0);
  EXPECT_TRUE(std::signbit(back.Rate));
  EXPECT_EQ(RoundTrip(SampleRecord{}).Flag, 7);
}

TEST(TableSchema, EveryColumnKindSurvivesFileAndJson) {
  // The integers sit at the limits of their types, where a detour through a double or a wrong
  // signedness would change them.
  const TableJson row = TableJson::parse(R"({
    "Id": -2147483648, "Big": -9223372036854775808, "Mask": 4294967295, "Huge": 18446744073709551615,
    "Rate": 0.1, "Name": "na\u00efve", "Enabled": true, "Kind": "Two", "Inner": {"Speed": 2.5, "Count": 3},
    "Values": [3, 1, 2], "Labels": ["x", ""], "Kinds": ["One", 99], "Flag": 0
  })");
  const SampleRecord record = FromJson(row);
  EXPECT_EQ(record.Kind, SampleKind::Two);
  EXPECT_EQ(static_cast<std::int32_t>(record.Kinds[1]), 99);
  EXPECT_EQ(record.Rate, 0.1f);

  const SampleRecord back = RoundTrip(record);
  EXPECT_TRUE(SampleRecord::Schema().Same(record, back));
  EXPECT_EQ(SampleRecord::Schema().ToJson(back), row);
  // The float 0.1 widened to double prints as 0.10000000149..., so this text would appear if the
  // output were not shortened to what a float needs.
  EXPECT_EQ(SampleRecord::Schema().ToJson(back).dump().find("0.1000"), std::string::npos);
}

// Enums may be given by number or by name, but declared values are shown by name; 99 has none and
// stays a number.
TEST(TableSchema, EnumNumbersAndSpecialFloatsInJson) {
  const SampleRecord record = FromJson(TableJson::parse(R"({"Kind": 1, "Rate": "-Infinity", "Kinds": [2, 99]})"));
  const TableJson shown = SampleRecord::Schema().ToJson(record);
  EXPECT_EQ(shown["Kind"], "One");
  EXPECT_EQ(shown["Kinds"], TableJson::parse(R"(["Two", 99])"));
  EXPECT_EQ(shown["Rate"], "-Infinity");

  SampleRecord nan;
  nan.Rate = std::numeric_limits<float>::quiet_NaN();
  // NaN is not equal to itself, so the value is tested with isnan after passing through the file
  // form and then JSON.
  EXPECT_TRUE(std::isnan(FromJson(SampleRecord::Schema().ToJson(RoundTrip(nan))).Rate));
}

// The messages must match in full. List elements count from zero, so "element 1" is the second
// one. 1e39 fits a double but exceeds the largest float, about 3.4e38, and is refused rather than
// turned into infinity.
TEST(TableSchema, BadJsonNamesTheColumnAndTheProblem) {
  const struct {
    const char* row;
    const char* message;
  } cases[] = {
      {R"({"Id": "12"})", R"(column "Id": expected an integer, got "12")"},
      {R"({"Id": 1.5})", R"(column "Id": expected an integer, got 1.5)"},
      {R"({"Id": 3000000000})", R"(column "Id": 3000000000 is out of range for int32)"},
      {R"({"Mask": -1})", R"(column "Mask": -1 is out of range for uint32)"},
      {R"({"Rate": 1e39})", R"(column "Rate": 1e+39 is out of range for float)"},
      {R"({"Rate": "fast"})", R"(column "Rate": expected a number, got "fast")"},
      {R"({"Enabled": 1})", R"(column "Enabled": expected true or false, got 1)"},
      {R"({"Name": null})", R"(column "Name": expected a string, got null)"},
      {R"({"Kind": "Three"})", R"(column "Kind": "Three" is not a SampleKind name)"},
      {R"({"Values": 3})", R"(column "Values": expected an array, got 3)"},
      {R"({"Values": [1, "x"]})", R"(column "Values": element 1: expected an integer, got "x")"},
      {R"({"Inner": {"Sped": 1}})", R"(column "Inner": unknown column "Sped" of SampleInner)"},
      {R"({"Nope": 1})", R"(unknown column "Nope" of SampleRecord)"},
      {R"([1])", R"(expected an object of columns, got [1])"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT([&] { FromJson(TableJson::parse(c.row)); }, ThrowsMessage<TableFormatError>(c.message)) << c.row;
  }
}

// A repeated column is a mistake in the program, not in the data, hence logic_error and not
// TableFormatError.
TEST(TableSchema, ColumnListedTwiceIsRejected) {
  EXPECT_THROW(TableSchema<SampleInner>("Twice", RM_TABLE_COLUMN(SampleInner, Speed),
                                        RM_TABLE_COLUMN(SampleInner, Speed)),
               std::logic_error);
}

TEST(TableJsonText, DuplicateKeysAndSyntaxErrorsNameTheSource) {
  EXPECT_THAT([] { ParseTableJson(R"([{"Id": 1, "Unit": "a"}, {"Id": 2, "Id": 3}])", "Units.json"); },
              ThrowsMessage<TableFormatError>(R"(Units.json: key "Id" given twice in one object)"));
  EXPECT_THAT([] { ParseTableJson(R"([{"Id": 1,}])", "Units.json"); },
              ThrowsMessage<TableFormatError>(HasSubstr("Units.json is not valid JSON")));
  // Keys must be unique only within one object: the same name in a nested object or in a
  // neighbouring row is accepted.
  EXPECT_NO_THROW(ParseTableJson(R"([{"Id": 1, "Inner": {"Id": 2}}, {"Id": 3}])", "Units.json"));
}

TEST(TableJsonText, FormattedTextReadsBackTheSameAndKeepsPlainArraysOnOneLine) {
  const TableJson value = TableJson::parse(R"({"T": [{"A": [600, 1200], "B": {"C": "x\n"}, "D": [], "E": {}}]})");
  const std::string text = FormatTableJson(value);
  EXPECT_EQ(ParseTableJson(text, "formatted"), value);
  // Comparing parsed values cannot reveal the layout, so the one-line array is looked for in the
  // text itself.
  EXPECT_NE(text.find("\"A\": [600, 1200]"), std::string::npos) << text;
}

}  // namespace
