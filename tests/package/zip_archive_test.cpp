#include "package/zip_archive.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "package/package_error.h"
#include "package/zip_archive_writer.h"
#include "package_test_support.h"

namespace {

using Halvern::PackageError;
using Halvern::ZipArchive;
using Halvern::ZipArchiveWriter;

core::Bytes Text(std::string_view text) { return core::ToBytes(text); }

core::Bytes SampleArchive() {
  ZipArchiveWriter writer;
  writer.Add("ab/one", Text(std::string(5000, 'x')));
  writer.Add("cd/two", packagetest::RandomBytes(3000, 1));
  writer.Add("ef/empty", {});
  return writer.Finish();
}

TEST(ZipArchiveTest, WriterOutputDependsOnlyOnTheEntries) {
  ZipArchiveWriter reversed;
  reversed.Add("ef/empty", {});
  reversed.Add("cd/two", packagetest::RandomBytes(3000, 1));
  reversed.Add("ab/one", Text(std::string(5000, 'x')));
  EXPECT_EQ(reversed.Finish(), SampleArchive());

  ZipArchiveWriter changed;
  changed.Add("ab/one", Text(std::string(5000, 'y')));
  changed.Add("cd/two", packagetest::RandomBytes(3000, 1));
  changed.Add("ef/empty", {});
  EXPECT_NE(changed.Finish(), SampleArchive());
}

TEST(ZipArchiveTest, ReadsEntriesBackAndYieldsNoneForMissingOrDirectories) {
  ZipArchive archive(SampleArchive(), "sample");
  EXPECT_EQ(archive.Read("ab/one"), Text(std::string(5000, 'x')));
  EXPECT_EQ(archive.Read("cd/two"), packagetest::RandomBytes(3000, 1));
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

TEST(ZipArchiveTest, DamagedArchivesThrowNamingThePackage) {
  const core::Bytes good = SampleArchive();
  core::Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  core::Bytes noDirectory(good.begin(), good.end() - 22);  // end-of-directory record cut off
  const core::Bytes cases[] = {{}, packagetest::RandomBytes(4096, 2), truncated, noDirectory};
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
  const std::size_t dataStart = 30 + (bytes[26] | bytes[27] << 8) + (bytes[28] | bytes[29] << 8);
  for (std::size_t n = dataStart; n < dataStart + 8; ++n) bytes[n] ^= 0x5A;
  ZipArchive archive(bytes, "pkg");
  EXPECT_THROW(archive.Read("ab/one"), PackageError);
  EXPECT_EQ(archive.Read("cd/two"), packagetest::RandomBytes(3000, 1));
}

}  // namespace
