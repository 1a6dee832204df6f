/*
 * Checks the low-level reader against table data built in memory, from the file header down to
 * fields inside nested rows. Bytes come from a TableWriter or a literal list, sometimes with one
 * rule broken by hand, and a TableReader over a TableStream is then compared by value, position or
 * error text. A whole file needs ReadHeader before its first tag, while the tests of single values
 * read bare bytes without a header. Reads are limited by a bound that may differ from the stream's
 * end, and several cases set the two apart to show which one applies.
 */
#include "table/table_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/digest.h"
#include "core/hex.h"
#include "sample_record.h"
#include "table/records/units_define.h"
#include "table_test_files.h"

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr std::uint32_t kUnits = 43;

// Writes one row per id in the order given, with Unit derived from the id, so {1, 2} gives units
// "u1" and "u2".
core::Bytes UnitsFile(std::initializer_list<std::int32_t> ids) {
  TableWriter body;
  for (const std::int32_t id : ids) {
    UnitsDefine row;
    row.Id = id;
    row.Unit = "u" + std::to_string(id);
    WriteRow(body, kUnits, row);
  }
  return FileOf(body);
}

// The defaults describe a header that passes, so a test case changes only the fields it wants to
// fail.
struct HeaderFields {
  std::string magic = "TT";
  std::int32_t version = 4;
  std::string buildId = std::string(TableCatalog::kBuildId);
  std::optional<std::string> digest;  // computed from the body when not given
  core::Bytes body = {1, 2, 3, 4};
};

core::Bytes MakeHeaderFile(const HeaderFields& fields) {
  TableWriter file;
  file.WriteString(fields.magic);
  file.WriteInt32(fields.version);
  file.WriteString(fields.buildId);
  // The digest covers the body alone and is computed after the case has edited the fields, so a
  // changed body still matches unless the case sets its own digest.
  file.WriteString(fields.digest.value_or(core::ToHex(core::Md5(fields.body))));
  file.WriteRaw(fields.body);
  return file.Body();
}

TEST(TableHeader, HeaderOnlyFileLoadsWithNoFields) {
  const core::Bytes file = FileOf(TableWriter());
  // A string is stored as an int32 byte count and then its bytes: count 2, "TT", followed by
  // version 4, all little-endian.
  const core::Bytes start = {0x02, 0x00, 0x00, 0x00, 0x54, 0x54, 0x04, 0x00, 0x00, 0x00};
  ASSERT_GE(file.size(), start.size());
  EXPECT_EQ(core::Bytes(file.begin(), file.begin() + 10), start);
  // This is the MD5 of empty input in lower-case hex, since the file has no body.
  EXPECT_NE(core::ToString(file).find("d41d8cd98f00b204e9800998ecf8427e"), std::string::npos);

  TableStream stream(file);
  TableReader reader(stream);
  EXPECT_EQ(reader.ReadHeader(TableCatalog::kBuildId), HeaderCheck::Ok);
  EXPECT_EQ(reader.Position(), stream.Length());
  EXPECT_EQ(reader.ReadTag(), std::nullopt);
  EXPECT_TRUE(ReadRows<UnitsDefine>(file, kUnits).empty());
}

// Cases that break two fields at once prove the order: the result must name the earlier check. The
// upper-case digest is the right one for its empty body, so it fails on letter case alone.
TEST(TableHeader, ChecksRunInOrderAndStopAtTheFirstFailure) {
  struct Case {
    const char* what;
    std::function<void(HeaderFields&)> change;
    // With no value the build id is not compared at all.
    std::optional<std::string_view> expected;
    bool changeBodyAfterDigest;
    HeaderCheck result;
  };
  const std::string wrongDigest(32, '0');
  const Case cases[] = {
      {"good", [](HeaderFields&) {}, TableCatalog::kBuildId, false, HeaderCheck::Ok},
      {"magic before version", [](HeaderFields& f) { f.magic = "TX", f.version = 3; }, TableCatalog::kBuildId,
       false, HeaderCheck::BadMagic},
      {"version before build id", [](HeaderFields& f) { f.version = 3, f.buildId = "other"; },
       TableCatalog::kBuildId, false, HeaderCheck::BadVersion},
      {"build id before digest", [&](HeaderFields& f) { f.buildId = "other", f.digest = wrongDigest; },
       TableCatalog::kBuildId, false, HeaderCheck::BadBuildId},
      {"no expected build id skips it", [](HeaderFields& f) { f.buildId = "other"; }, std::nullopt, false,
       HeaderCheck::Ok},
      {"wrong digest", [&](HeaderFields& f) { f.digest = wrongDigest; }, TableCatalog::kBuildId, false,
       HeaderCheck::BadDigest},
      {"upper-case digest", [](HeaderFields& f) { f.digest = "D41D8CD98F00B204E9800998ECF8427E", f.body = {}; },
       TableCatalog::kBuildId, false, HeaderCheck::BadDigest},
      {"changed body byte", [](HeaderFields&) {}, TableCatalog::kBuildId, true, HeaderCheck::BadDigest},
  };
  for (const Case& c : cases) {
    HeaderFields fields;
    c.change(fields);
    core::Bytes file = MakeHeaderFile(fields);
    // Changes the last body byte from 4 to 5 after the digest was stored, so the header text stays
    // valid and only the comparison can fail.
    if (c.changeBodyAfterDigest) file.back() ^= 0x01;
    TableStream stream(file);
    TableReader reader(stream);
    EXPECT_EQ(reader.ReadHeader(c.expected), c.result) << c.what;
  }
}

TEST(TableHeader, DigestCoversTheStreamToItsEndNotToTheBound) {
  const core::Bytes file = UnitsFile({1, 2});
  TableStream stream(file);
  // The bound ends three bytes before the stream does. A digest taken only up to the bound would
  // miss those bytes and give BadDigest.
  TableReader reader(stream, stream.Length() - 3);
  EXPECT_EQ(reader.ReadHeader(TableCatalog::kBuildId), HeaderCheck::Ok);
}

TEST(TableHeader, TruncatedHeaderFailsWithAnErrorNotACheckValue) {
  const core::Bytes file = FileOf(TableWriter());
  // The body is empty, so every shorter prefix, including the one of zero bytes, cuts into the
  // header itself. With a body, a cut behind the header would be a digest mismatch instead.
  for (std::size_t size = 0; size < file.size(); ++size) {
    const core::Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    TableStream stream(prefix);
    TableReader reader(stream);
    EXPECT_THROW(reader.ReadHeader(TableCatalog::kBuildId), TableFormatError) << "prefix of " << size << " bytes";
  }
}

TEST(TableReader, PrimitivesAreLittleEndianAndCheckedAgainstTheBound) {
  const core::Bytes bytes = {
      0xFE, 0xFF, 0xFF, 0xFF,                          // int32 -2
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x81,  // int64
      0xFF, 0xFF, 0xFF, 0xFF,                          // uint32 max
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // uint64 max
      0x00, 0x00, 0xC0, 0x3F,                          // float 1.5
      0x02, 0x00,                                      // bool true (any non-zero), false
      0x03, 0x00, 0x00, 0x00, 0x68, 0xC3, 0xA9,        // string "hé"
      0x02, 0x00, 0x00, 0x00, 0x00, 0xFF,              // bytes
      0x2A, 0x00, 0x00,                                // three bytes: too few for an int32
  };
  TableStream stream(bytes);
  TableReader reader(stream);
  EXPECT_EQ(reader.ReadInt32(), -2);
  // The last stored byte, 0x81, is the highest one and sets the sign bit, so the expected value is
  // written unsigned and then cast.
  EXPECT_EQ(reader.ReadInt64(), static_cast<std::int64_t>(0x8102030405060708ULL));
  EXPECT_EQ(reader.ReadUInt32(), 0xFFFFFFFFu);
  EXPECT_EQ(reader.ReadUInt64(), 0xFFFFFFFFFFFFFFFFULL);
  EXPECT_EQ(reader.ReadFloat(), 1.5f);
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_EQ(reader.ReadString(), "h\xC3\xA9");
  EXPECT_EQ(reader.ReadBytes(), (core::Bytes{0x00, 0xFF}));
  // Three bytes remain here. ReadTag takes that as the end of the record, while ReadInt32 throws,
  // and neither may move the position.
  const std::int64_t before = reader.Position();
  EXPECT_TRUE(reader.IsDataEnough(3));
  EXPECT_FALSE(reader.IsDataEnough(4));
  EXPECT_EQ(reader.ReadTag(), std::nullopt);
  EXPECT_THAT([&] { reader.ReadInt32(); }, ThrowsMessage<TableFormatError>("Out of struct bound"));
  EXPECT_EQ(reader.Position(), before);
}

TEST(TableReader, ByteCountsMustFitAndNotBeNegative) {
  TableWriter negative;
  negative.WriteInt32(-1);
  TableStream negativeStream(negative.Body());
  TableReader negativeReader(negativeStream);
  EXPECT_THAT([&] { negativeReader.ReadString(); }, ThrowsMessage<TableFormatError>(HasSubstr("Negative byte count")));

  TableWriter tooLong;
  // Declares ten bytes but supplies five, so the count is valid as a number and fails only against
  // the bound.
  tooLong.WriteInt32(10);
  tooLong.WriteRaw(core::ToBytes("short"));
  TableStream tooLongStream(tooLong.Body());
  TableReader tooLongReader(tooLongStream);
  EXPECT_THAT([&] { tooLongReader.ReadBytes(); }, ThrowsMessage<TableFormatError>("Out of struct bound"));
}

TEST(TableReader, IllFormedUtf8BecomesReplacementCharacters) {
  // U+FFFD, the replacement character, encoded as UTF-8.
  const std::string r = "\xEF\xBF\xBD";
  // One replacement stands for the longest prefix that could still have become a valid character:
  // F0 9F 98 before "!" gives one. After E0 the byte 80 is not allowed, so E0 80 80 gives three.
  // The split literal keeps "b" from being read as part of the hex escape.
  const struct {
    std::string stored;
    std::string read;
  } cases[] = {
      {"plain", "plain"},
      {"\xF0\x9F\x98\x80 ok", "\xF0\x9F\x98\x80 ok"},
      {"\xC3\x28", r + "("},
      {"a\xFF" "b", "a" + r + "b"},
      {"\xE2\x82", r},                         // truncated at the end: one maximal prefix
      {"\xF0\x9F\x98!", r + "!"},
      {"\xE0\x80\x80", r + r + r},             // overlong form
      {"\xED\xA0\x80", r + r + r},             // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},     // above U+10FFFF
      {"\x80\xBF", r + r},                     // stray continuation bytes
  };
  for (const auto& c : cases) {
    TableWriter writer;
    writer.WriteString(c.stored);
    TableStream stream(writer.Body());
    TableReader reader(stream);
    EXPECT_EQ(reader.ReadString(), c.read) << core::ToHex(std::string_view(c.stored));
  }
}

TEST(TableReader, NewlineOptionReplacesBackslashNOnlyWhenOnAndNestedReadersShareIt) {
  TableWriter writer;
  writer.WriteString("a\\nb\\\\nc\\");
  const std::size_t mark = writer.BeginBlock();
  writer.WriteString("x\\ny");
  writer.EndBlock(mark);

  TableStream offStream(writer.Body());
  TableReader off(offStream);
  EXPECT_EQ(off.ReadString(), "a\\nb\\\\nc\\");

  TableStream onStream(writer.Body());
  TableReader on(onStream);
  on.convertNewLine = true;
  // A doubled backslash is no escape: of the two before the second "n", the first stays and the
  // other joins the "n" to form a newline. The lone backslash at the end is kept.
  EXPECT_EQ(on.ReadString(), "a\nb\\\nc\\");
  // The nested reader was never given the option itself, so it must take it from its parent.
  on.ReadNested([](TableReader& nested) { EXPECT_EQ(nested.ReadString(), "x\ny"); });
}

TEST(TableReader, UndeclaredEnumNumberIsKept) {
  TableWriter writer;
  writer.WriteInt32(99);
  TableStream stream(writer.Body());
  TableReader reader(stream);
  EXPECT_EQ(static_cast<std::int32_t>(reader.ReadEnum<SampleKind>()), 99);
}

// A tag needs four bytes, so one to three leftover bytes cannot form one and ReadTag reports the
// end instead of throwing.
TEST(TableBody, OneToThreeStrayTrailingBytesEndTheRecord) {
  for (std::size_t stray = 1; stray <= 3; ++stray) {
    TableWriter body;
    UnitsDefine row;
    row.Id = 5;
    WriteRow(body, kUnits, row);
    body.WriteRaw(core::Bytes(stray, 0xAB));
    const auto rows = ReadRows<UnitsDefine>(FileOf(body), kUnits);
    ASSERT_EQ(rows.size(), 1u) << stray;
    EXPECT_EQ(rows[0]->Id, 5);
  }
}

// The row that follows supplies enough bytes to complete the cut value, so only the nested bound
// can stop the read.
TEST(TableBody, NestedFieldRunningPastItsBoundFailsEvenWhenTheFileContinues) {
  TableWriter body;
  body.WriteTag(kUnits, TableWireType::TableRow);
  body.WriteInt32(6);  // holds the Id tag and only two of its four value bytes
  body.WriteTag(0, TableWireType::Int32);
  body.WriteInt32(7);
  WriteRow(body, kUnits, UnitsDefine{.Id = 8, .Power10 = 3, .Unit = "K"});
  EXPECT_THAT([&] { ReadRows<UnitsDefine>(FileOf(body), kUnits); },
              ThrowsMessage<TableFormatError>("Out of struct bound"));
}

TEST(TableBody, NestedByteCountMustLieWithinTheEnclosingBound) {
  // A SampleRecord row whose Inner field declares a byte count; the row itself holds 20 bytes.
  const auto rowWithInnerCount = [](std::int32_t count) {
    TableWriter body;
    body.WriteTag(1, TableWireType::TableRow);
    // The row's 20 bytes are 4 for the Inner tag, 4 for its count and 12 for content, so 12 is the
    // largest count that fits and 13 is one too many.
    body.WriteInt32(20);
    body.WriteTag(8, TableWireType::Struct);
    body.WriteInt32(count);
    body.WriteRaw(core::Bytes(12, 0));
    body.WriteRaw(core::Bytes(40, 0));  // the file goes on well past the row
    return FileOf(body);
  };
  // The largest int32 is included because adding it to a position in 32-bit arithmetic would
  // overflow and could slip past the comparison.
  for (const std::int32_t count : {-1, -100, 13, 1000, 0x7FFFFFFF}) {
    EXPECT_THAT([&] { ReadRows<SampleRecord>(rowWithInnerCount(count), 1); },
                ThrowsMessage<TableFormatError>("Out of struct bound"))
        << count;
  }
  EXPECT_NO_THROW(ReadRows<SampleRecord>(rowWithInnerCount(12), 1));
}

TEST(TableBody, ParentContinuesAtTheNestedBoundAfterStrayBytes) {
  for (std::size_t stray = 1; stray <= 3; ++stray) {
    TableWriter body;
    body.WriteTag(kUnits, TableWireType::TableRow);
    const std::size_t mark = body.BeginBlock();
    body.WriteTag(0, TableWireType::Int32);
    body.WriteInt32(1);
    // With two stray bytes the block holds ten: tag, value and the leftovers. Unless the parent
    // jumps to the end of the block, it would read its next tag two bytes early and lose the
    // second row.
    body.WriteRaw(core::Bytes(stray, 0x06));
    body.EndBlock(mark);
    WriteRow(body, kUnits, UnitsDefine{.Id = 2, .Power10 = 6, .Unit = "M"});

    const auto rows = ReadRows<UnitsDefine>(FileOf(body), kUnits);
    ASSERT_EQ(rows.size(), 2u) << stray;
    EXPECT_EQ(rows[0]->Id, 1);
    EXPECT_EQ(rows[1]->Id, 2);
    EXPECT_EQ(rows[1]->Unit, "M");
  }
}

TEST(TableBody, AllOnesTagIsAnUnknownTagNotTheEnd) {
  TableWriter body;
  body.WriteTag(kUnits, TableWireType::TableRow);
  const std::size_t mark = body.BeginBlock();
  // Four 0xFF bytes where a tag is expected. A reader using -1 as its end mark would stop here and
  // leave Power10 at its default.
  body.WriteInt32(-1);
  body.WriteTag(1, TableWireType::Int32);
  body.WriteInt32(12);
  body.EndBlock(mark);
  const core::Bytes file = FileOf(body);

  const auto rows = ReadRows<UnitsDefine>(file, kUnits);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->Power10, 12);

  TableStream stream(file);
  TableReader reader(stream);
  ASSERT_EQ(reader.ReadHeader(std::nullopt), HeaderCheck::Ok);
  // Consumes the row's tag, because ReadNested expects to start at the byte count.
  reader.ReadTag();
  reader.ReadNested([](TableReader& nested) {
    EXPECT_EQ(nested.ReadTag(), std::optional<std::int32_t>(-1));
    // Strict mode turns an ignored tag into an error. The message shows that field number and wire
    // type each take 16 bits of the tag.
    nested.SetStrict(true);
    EXPECT_THAT([&] { nested.UnknownTag(-1); },
                ThrowsMessage<TableFormatError>(HasSubstr("Unknown field 65535 with wire type 65535")));
  });
}

TEST(TableBody, ReadPastTheEndOfTheStreamIsAnError) {
  const core::Bytes file = UnitsFile({1});
  TableStream stream(file);
  TableReader reader(stream, stream.Length() + 8);  // a bound beyond the data
  ASSERT_EQ(reader.ReadHeader(TableCatalog::kBuildId), HeaderCheck::Ok);
  reader.ReadTag();
  // The empty callback reads nothing, yet the parent moves on to the end of the row, which is also
  // the end of the data.
  reader.ReadNested([](TableReader&) {});
  // The bound still allows eight bytes, so the stream itself has to refuse the read, with a
  // different message from the bound check.
  EXPECT_THAT([&] { reader.ReadInt32(); }, ThrowsMessage<TableFormatError>(HasSubstr("end of table data")));
}

}  // namespace
