/*
 * Tests three independent helpers: relative paths, version comparison and the MD5 of a file. The
 * first two run through tables of cases, and a failing case prints its inputs. Only the MD5 test
 * writes to disk, in a temporary folder that it removes at the end.
 */
#include "app/util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/errors.h"

namespace {

using Halvern::Util;

TEST(UtilTest, MakeRelativePath) {
  struct Case {
    const char* file;
    const char* start;
    const char* expected;
  };
  // The start counts as a folder. From /a/b/c to /a/x/d.txt the shared part is /a, so two steps up
  // and then x/d.txt. Dot segments are resolved first, and backslashes count as separators.
  const Case cases[] = {
      {"/a/b/c/d.txt", "/a/b", "c/d.txt"},
      {"/a/b/c/d.txt", "/a/b/", "c/d.txt"},
      {"/a/x/d.txt", "/a/b/c", "../../x/d.txt"},
      {"/a/bc/d.txt", "/a/b", "../bc/d.txt"},  // a name prefix is not a directory prefix
      {"/a/b", "/a/b", ""},
      {"/a/b/", "/a/b", ""},
      {"/a", "/a/b/c", "../.."},
      {"/x/y", "/", "x/y"},
      {"/x", "/y", "../x"},
      {"/a/b/../c/./d.txt", "/a/c", "d.txt"},
      {"\\a\\b\\c.txt", "/a", "b/c.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Util::MakeRelativePath(c.file, c.start), c.expected) << c.file << " against " << c.start;
  }
}

TEST(UtilTest, MakeRelativePathResolvesRelativeInputsAgainstTheWorkingFolder) {
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(Util::MakeRelativePath("sub/f.txt", cwd), "sub/f.txt");
  // The start becomes a folder sub inside the working folder, so the file is one step up.
  EXPECT_EQ(Util::MakeRelativePath(cwd + "/f.txt", "sub"), "../f.txt");
}

TEST(UtilTest, VersionCompare) {
  struct Case {
    const char* v1;
    const char* v2;
    int sign;
  };
  // Parts compare as numbers, so 10 is above 7 and 02 equals 2. When all shared parts are equal
  // the longer version is higher, even if the extra part is zero: 1.2 is below 1.2.0.
  const Case cases[] = {
      {"0.24.7", "0.24.7", 0},  {"0.24.7", "0.25.0", -1}, {"0.24.10", "0.24.7", 1}, {"1.2", "1.2.0", -1},
      {"1.2.0.0", "1.2.0", 1},  {"2.0", "10.0", -1},      {"1.02", "1.2", 0},       {"3.0.0.1", "3.0.0.0", 1},
      {"0.0", "0.0.0.0", -1},   {"2147483647.0", "1.0", 1},
  };
  for (const Case& c : cases) {
    const int r = Util::VersionCompare(c.v1, c.v2);
    // Reduces the result to -1, 0 or 1, as only its sign matters. Swapping the arguments must flip
    // that sign.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.v1 << " vs " << c.v2;
    const int back = Util::VersionCompare(c.v2, c.v1);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.v2 << " vs " << c.v1;
  }
}

TEST(UtilTest, VersionCompareRejectsTextThatIsNotAVersion) {
  // A version has two to four parts made of digits alone. 2147483648 is one more than a 32-bit int
  // holds, while 2147483647 is accepted above.
  for (const char* bad : {"", "1", "1.", ".1", "1..2", "a.b", "1.2.3.4.5", "-1.2", "+1.2", "1.2 ", " 1.2",
                          "1.2147483648", "1.2-beta"}) {
    EXPECT_THROW(Util::VersionCompare(bad, "1.0"), core::FormatError) << '"' << bad << '"';
    EXPECT_THROW(Util::VersionCompare("1.0", bad), core::FormatError) << '"' << bad << '"';
  }
}

TEST(UtilTest, FileMD5) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("rm_app_md5_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto write = [&](const char* name, const std::string& content) {
    // The unnamed stream closes at the end of this statement, so the content is on file before it
    // is hashed. Binary mode keeps the bytes unchanged.
    std::ofstream(dir / name, std::ios::binary) << content;
    return (dir / name).string();
  };
  EXPECT_EQ(Util::FileMD5(write("abc", "abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Util::FileMD5(write("empty", "")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_THROW(Util::FileMD5((dir / "missing").string()), core::IoError);
  std::filesystem::remove_all(dir);
}

}  // namespace
