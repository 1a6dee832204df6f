/*
 * Exercises atomic file writing, whole-file reading and path joining, with the file tests working
 * in a real folder on disk. The fixture hands each of its tests an empty folder. The write tests
 * go through core::WriteFileAtomic and then read the target back, and several also list the
 * folder, because a temporary file left beside the target would show up as an extra entry.
 * Failures are provoked through the operating system (a folder in the way, a size limit, removed
 * permissions), so a test that changes such state must restore it before its final checks.
 */
#include "core/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/errors.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id separates parallel runs and the test name separates tests within one run, so
    // no two of them share a folder.
    folder_ = fs::temp_directory_path() /
              ("rm_core_files_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that was killed may have left a folder of the same name
    // behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Entries cannot be deleted from a folder without write permission, so the owner's rights come
    // back first, even when a test ended before restoring them.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  std::vector<std::string> Entries(const fs::path& dir) const {
    std::vector<std::string> names;
    // Directory order is unspecified. No sorting is needed because the callers here expect a
    // single entry.
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    return names;
  }

  fs::path folder_;
};

TEST_F(FilesTest, WritesIntoNewFoldersAndReplacesWithoutLeftovers) {
  const auto file = folder_ / "a" / "b" / "settings.json";
  core::WriteFileAtomic(file, std::string_view("first"));
  EXPECT_EQ(core::ReadFileText(file), "first");

  // The zero byte shows that content does not end at a terminator. Four bytes replacing the five
  // of "first" would also reveal an old tail left in place.
  const core::Bytes second{0, 1, 2, 0xff};
  core::WriteFileAtomic(file, second);
  EXPECT_EQ(core::ReadFileBytes(file), second);
  EXPECT_EQ(Entries(file.parent_path()), std::vector<std::string>{"settings.json"});

  core::WriteFileAtomic(file, std::string_view());
  EXPECT_EQ(core::ReadFileText(file), "");
}

TEST_F(FilesTest, FailedRenameKeepsTargetAndRemovesTemp) {
  // A folder in the target's place makes the final rename fail after the data was written.
  const auto target = folder_ / "taken";
  fs::create_directory(target);
  // The file inside lets the test see that the folder's content survives, not just the folder
  // itself.
  core::WriteFileAtomic(target / "inner.txt", std::string_view("keep"));
  EXPECT_THROW(core::WriteFileAtomic(target, std::string_view("new")), core::IoError);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(core::ReadFileText(target / "inner.txt"), "keep");
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"taken"});
}

TEST_F(FilesTest, FailedWriteKeepsOldContentAndRemovesTemp) {
  const auto file = folder_ / "save.dat";
  core::WriteFileAtomic(file, std::string_view("old content"));

  // A file-size limit makes write() fail part-way with EFBIG.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, write() returns an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The hard limit stays as it was, so the process may raise the soft limit again without
  // privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool threw = false;
  try {
    // 1 << 20 is 1048576 bytes, 256 times the limit of 4096, so the data cannot fit.
    core::WriteFileAtomic(file, std::string(1 << 20, 'x'));
  } catch (const core::IoError& e) {
    threw = true;
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and handler are both back before the checks below, so nothing that runs later in this
  // process inherits them.
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(threw);
  EXPECT_EQ(core::ReadFileText(file), "old content");
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"save.dat"});
}

TEST_F(FilesTest, UnwritableFolderKeepsOldContent) {
  const auto file = folder_ / "save.dat";
  core::WriteFileAtomic(file, std::string_view("old"));
  // Without write permission no entry can be created in the folder. The write has to fail there
  // although save.dat itself is still writable.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Permissions do not bind root, so a root run tries the write in a child as an unprivileged user.
  const bool root = ::geteuid() == 0;
  // The attempt runs in a child process because a root run cannot take back setuid. The group is
  // dropped first, as setgid needs the rights that setuid gives up. Exit code 0 means IoError was
  // thrown, 1 that the write went through, and 3 that the privileges could not be dropped.
  EXPECT_EXIT(
      {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        try {
          core::WriteFileAtomic(file, std::string_view("new"));
        } catch (const core::IoError&) {
          std::_Exit(0);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0), "");
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(core::ReadFileText(file), "old");
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"save.dat"});
}

TEST_F(FilesTest, ParentThatIsAFileFailsClearly) {
  const auto blocker = folder_ / "blocker";
  core::WriteFileAtomic(blocker, std::string_view("x"));
  // The parent exists as a regular file, so it cannot be made into a folder. The error must still
  // arrive as core::IoError.
  EXPECT_THROW(core::WriteFileAtomic(blocker / "child.txt", std::string_view("y")), core::IoError);
  EXPECT_EQ(core::ReadFileText(blocker), "x");
}

TEST_F(FilesTest, ReadErrorsNameThePath) {
  const auto missing = folder_ / "missing.txt";
  // The two paths fail differently: the missing file cannot be opened, while Linux lets a folder
  // be opened for reading and refuses the read itself.
  for (const auto& path : {missing, folder_}) {
    try {
      core::ReadFileBytes(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const core::IoError& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(core::ReadFileText(missing), core::IoError);
}

TEST(PathJoinTest, PutsExactlyOneSlashBetween) {
  // "root/" and "/file" bring two slashes that collapse into one. An empty side adds none, so ""
  // and "file" give "file" and not "/file".
  const struct {
    const char* a;
    const char* b;
    const char* joined;
  } cases[] = {
      {"https://host/up", "Packages.manifest", "https://host/up/Packages.manifest"},
      {"https://host/up/", "Packages.manifest", "https://host/up/Packages.manifest"},
      {"root/", "/file", "root/file"},
      {"root", "/file", "root/file"},
      {"", "file", "file"},
      {"root", "", "root"},
      {"a/b", "c/d.txt", "a/b/c/d.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::PathJoin(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

}  // namespace
