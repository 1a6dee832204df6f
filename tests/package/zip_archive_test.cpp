#include "package/zip_archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>

#include "package/package_error.h"
#include "package/zip_archive_writer.h"
#include "package_fixtures.h"

namespace {

using Halvern::PackageError;
using Halvern::ZipArchive;
using Halvern::ZipArchiveWriter;

core::Bytes Text(std::string_view text) { return core::ToBytes(text); }

// Little-endian field of `width` bytes at `at` (the ZIP headers' byte order).
std::size_t FieldAt(const core::Bytes& bytes, std::size_t at, std::size_t width) {
  std::size_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | bytes.at(at + i);
  return value;
}

core::Bytes SampleArchive() {
  ZipArchiveWriter writer;
  writer.Add("ab/one", Text(std::string(5000, 'x')));
  writer.Add("cd/two", testsupport::RandomBytes(3000, 1));
  writer.Add("ef/empty", {});
  return writer.Finish();
}

TEST(ZipArchiveTest, WriterOutputDependsOnlyOnTheEntries) {
  ZipArchiveWriter reversed;
  reversed.Add("ef/empty", {});
  reversed.Add("cd/two", testsupport::RandomBytes(3000, 1));
  reversed.Add("ab/one", Text(std::string(5000, 'x')));
  EXPECT_EQ(reversed.Finish(), SampleArchive());

  ZipArchiveWriter changed;
  changed.Add("ab/one", Text(std::string(5000, 'y')));
  changed.Add("cd/two", testsupport::RandomBytes(3000, 1));
  changed.Add("ef/empty", {});
  EXPECT_NE(changed.Finish(), SampleArchive());
}

TEST(ZipArchiveTest, ReadsEntriesBackAndYieldsNoneForMissingOrDirectories) {
  ZipArchive archive(SampleArchive(), "sample");
  EXPECT_EQ(archive.Read("ab/one"), Text(std::string(5000, 'x')));
  EXPECT_EQ(archive.Read("cd/two"), testsupport::RandomBytes(3000, 1));
  EXPECT_EQ(archive.Read("ef/empty"), core::Bytes{});
  EXPECT_EQ(archive.Read("ab/none"), std::nullopt);
  EXPECT_EQ(archive.Read("ab/"), std::nullopt);
  EXPECT_EQ(archive.Read("AB/ONE"), std::nullopt);
  EXPECT_EQ(archive.EntryNames(), (std::vector<std::string>{"ab/one", "cd/two", "ef/empty"}));
}

TEST(ZipArchiveTest, DuplicateEntryIsRefused) {
  ZipArchiveWriter writer;
  writer.Add("ab/one", {});
  EXPECT_THROW(writer.Add("ab/one", {}), PackageError);
}

TEST(ZipArchiveTest, EntriesBeyondTheSizeBudgetAreRefusedBeforeReading) {
  ZipArchiveWriter writer;
  writer.Add("ab/big", core::Bytes((64u << 20) + 1, 0));
  writer.Add("cd/small", Text("fine"));
  ZipArchive archive(writer.Finish(), "pkg0");
  EXPECT_THAT([&] { archive.Read("ab/big"); },
              testing::ThrowsMessage<PackageError>(testing::HasSubstr("package pkg0: entry ab/big is larger than the 64 MiB")));
  EXPECT_EQ(archive.Read("cd/small"), Text("fine"));
}

TEST(ZipArchiveTest, DamagedArchivesThrowNamingThePackage) {
  const core::Bytes good = SampleArchive();
  core::Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  core::Bytes noDirectory(good.begin(), good.end() - 22);  // end-of-directory record cut off
  const core::Bytes cases[] = {{}, testsupport::RandomBytes(4096, 2), truncated, noDirectory};
  for (const auto& bytes : cases) {
    try {
      ZipArchive archive(bytes, "/data/Packages/0123");
      ADD_FAILURE() << "opened " << bytes.size() << " bytes";
    } catch (const PackageError& e) {
      EXPECT_NE(std::string(e.what()).find("/data/Packages/0123"), std::string::npos) << e.what();
    }
  }
}

TEST(ZipArchiveTest, CorruptEntryDataThrowsOnRead) {
  core::Bytes bytes = SampleArchive();
  // The first entry's compressed data follows its 30-byte local header, name and extra field.
  const std::size_t dataStart = 30 + FieldAt(bytes, 26, 2) + FieldAt(bytes, 28, 2);
  for (std::size_t n = dataStart; n < dataStart + 8; ++n) bytes[n] ^= 0x5A;
  ZipArchive archive(bytes, "pkg");
  EXPECT_THROW(archive.Read("ab/one"), PackageError);
  EXPECT_EQ(archive.Read("cd/two"), testsupport::RandomBytes(3000, 1));
}

TEST(ZipArchiveTest, DeflatedEntryWithAWrongCrcIsCaught) {
  // Both headers of the first entry ("ab/one") get the same wrong CRC, so the archive opens and
  // the data inflates cleanly; only the CRC check can tell.
  core::Bytes bytes = SampleArchive();
  const std::size_t directory = FieldAt(bytes, bytes.size() - 6, 4);
  ASSERT_EQ(bytes[directory], 0x50);
  bytes[14] ^= 0x01;              // local header CRC
  bytes[directory + 16] ^= 0x01;  // central directory CRC
  ZipArchive archive(bytes, "pkg");
  try {
    archive.Read("ab/one");
    FAIL() << "wrong CRC accepted";
  } catch (const PackageError& e) {
    EXPECT_NE(std::string(e.what()).find("CRC"), std::string::npos) << e.what();
  }
}

// A one-entry archive whose entry is stored, not deflated, as other ZIP writers may produce.
core::Bytes StoredArchive(std::string_view name, std::string_view content) {
  core::Bytes out;
  const auto u16 = [&](std::uint32_t v) { out.push_back(v & 0xFF); out.push_back((v >> 8) & 0xFF); };
  const auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  const auto text = [&](std::string_view t) { out.insert(out.end(), t.begin(), t.end()); };
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()),
                                                              static_cast<uInt>(content.size())));
  const auto size = static_cast<std::uint32_t>(content.size());
  const auto nameSize = static_cast<std::uint32_t>(name.size());
  u32(0x04034b50); u16(10); u16(0); u16(0); u16(0); u16(0x21); u32(crc); u32(size); u32(size); u16(nameSize); u16(0);
  text(name);
  text(content);
  const auto directory = static_cast<std::uint32_t>(out.size());
  u32(0x02014b50); u16(20); u16(10); u16(0); u16(0); u16(0); u16(0x21); u32(crc); u32(size); u32(size);
  u16(nameSize); u16(0); u16(0); u16(0); u16(0); u32(0); u32(0);
  text(name);
  const auto directorySize = static_cast<std::uint32_t>(out.size()) - directory;
  u32(0x06054b50); u16(0); u16(0); u16(1); u16(1); u32(directorySize); u32(directory); u16(0);
  return out;
}

TEST(ZipArchiveTest, StoredEntriesReadAndTheirCrcIsChecked) {
  ZipArchive good(StoredArchive("ab/stored", "plain stored text"), "stored");
  EXPECT_EQ(good.Read("ab/stored"), Text("plain stored text"));

  core::Bytes bytes = StoredArchive("ab/stored", "plain stored text");
  bytes[30 + 9 + 3] ^= 0x20;  // one letter of the stored content
  ZipArchive damaged(bytes, "stored");
  EXPECT_THROW(damaged.Read("ab/stored"), PackageError);
}

}  // namespace
