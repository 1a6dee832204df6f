// An update killed at random points: a child process (this test binary, running only
// UpdateCrashChild.Run) extracts and updates the device's packages and is killed at a random
// moment; the next launch must find verified content, old or new, and never a package that
// fails verification.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "content_fixture.h"
#include "core/files.h"
#include "devserver/content_server.h"
#include "package/package_extractor.h"
#include "package/package_updater.h"

namespace contenttest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPackages = 6;
constexpr std::size_t kPackageBytes = 256 * 1024;
constexpr int kRounds = 20;

const char* Env(const char* name) { return std::getenv(name); }

// Text that does not compress, so that each package takes a while to send.
Contents VersionContents(int version) {
  std::mt19937 random(static_cast<unsigned>(version) * 7919u + 1u);
  Contents contents;
  for (int i = 0; i < kPackages; ++i) {
    std::string text = "version " + std::to_string(version) + " ";
    while (text.size() < kPackageBytes) text += static_cast<char>('!' + random() % 90);
    contents[kDigits[i]] = text;
  }
  return contents;
}

std::string VersionName(int version) { return "1." + std::to_string(version) + ".0"; }

// The child: one launch's extraction and update, then exit.
TEST(UpdateCrashChild, Run) {
  if (Env("RM_CRASH_PERSISTENT") == nullptr) GTEST_SKIP() << "runs only as the crash test's child";
  testsupport::SaltScope salt(testsupport::kTestSalt);
  engine::Paths::SetBuiltInFolder(Env("RM_CRASH_BUNDLE"));
  engine::Paths::SetPersistentFolder(Env("RM_CRASH_PERSISTENT"));
  core::Settings::Global().Set("ca_file", Env("RM_CRASH_CA"));
  Halvern::PackageLoader::SetPackageRoot((fs::path(Env("RM_CRASH_PERSISTENT")) / "Packages").string());
  ASSERT_TRUE(RunRoutine(Halvern::PackageExtractor::ExtractPackage()));
  bool ok = false;
  ASSERT_TRUE(RunRoutine(Halvern::PackageUpdater::UpdatePackage([&ok](bool success) { ok = success; })));
  std::_Exit(ok ? 0 : 3);
}

class UpdateCrashTest : public ContentTest {
 protected:
  // Starts the child; returns its pid.
  pid_t StartChild() {
    std::vector<std::string> env{"RM_CRASH_PERSISTENT=" + persistent_.Str(), "RM_CRASH_BUNDLE=" + bundle_.Str(),
                                 "RM_CRASH_CA=" + server_->CaFile().string(), "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=UpdateCrashChild.Run";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execve(exe.c_str(), argv, envp.data());
      std::_Exit(127);
    }
    return pid;
  }

  int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  // The next launch: extraction (which finishes a decided update) and a full read-back.
  // Returns the content version found in force.
  int NextLaunchVersion(int oldest, int newest) {
    Halvern::PackageLoader::Reset();
    Halvern::PackageLoader::PackageManifest = nullptr;
    EXPECT_TRUE(RunRoutine(Halvern::PackageExtractor::ExtractPackage()));
    const auto manifest = Halvern::PackageLoader::PackageManifest;
    if (!manifest) {
      ADD_FAILURE() << "no manifest in force";
      return -1;
    }
    int found = -1;
    for (int v = oldest; v <= newest; ++v) found = manifest->Version == VersionName(v) ? v : found;
    EXPECT_NE(found, -1) << "unexpected version " << manifest->Version;
    if (found < 0) return found;
    const Contents expected = VersionContents(found);
    for (const auto& [digit, text] : expected) {
      const auto read = Halvern::PackageLoader::ReadAllText(PathInPackage(digit));
      EXPECT_TRUE(read.has_value()) << "package " << digit << " of " << manifest->Version << " does not verify";
      if (read) {
        EXPECT_EQ(*read, text) << "package " << digit;
      }
    }
    EXPECT_EQ(log_->Count("package verify failed"), 0);
    return found;
  }

  TempDir site_;
  std::unique_ptr<devserver::ContentServer> server_;
};

TEST_F(UpdateCrashTest, KilledUpdatesLeaveVerifiedContent) {
  devserver::ContentOptions options;
  options.folder = site_.Path();
  options.certDir = site_ / "tls";
  // Downloads stay in flight a little, so kills land inside them as well as around them.
  options.delays.emplace_back("/update/Packages/", 0.15);
  server_ = std::make_unique<devserver::ContentServer>(options);
  server_->Start();
  const std::string url = server_->BaseUrl() + "/update";
  BuildContent(bundle_.Path(), VersionContents(0), VersionName(0), url);

  // Round 0 runs to the end and gives the span the kill points are drawn from.
  BuildContent(site_ / "update", VersionContents(1), VersionName(1), url);
  const auto begin = Clock::now();
  const int status = Wait(StartChild());
  const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ASSERT_EQ(NextLaunchVersion(0, 1), 1);

  std::mt19937 random(20261225);
  int killed = 0, finished = 0, newer = 0;
  int published = 1;
  const auto deadline = Clock::now() + std::chrono::seconds(120);
  for (int round = 0; round < kRounds && Clock::now() < deadline; ++round) {
    ++published;
    BuildContent(site_ / "update", VersionContents(published), VersionName(published), url);
    const auto killAfter = std::chrono::milliseconds(std::uniform_int_distribution<long>(0, span.count())(random));
    const pid_t child = StartChild();
    std::this_thread::sleep_for(killAfter);
    ::kill(child, SIGKILL);
    const int childStatus = Wait(child);
    (WIFSIGNALED(childStatus) ? killed : finished) += 1;
    const int version = NextLaunchVersion(0, published);
    ASSERT_GE(version, 0) << "round " << round << " killed after " << killAfter.count() << " ms";
    newer += version == published ? 1 : 0;
  }
  EXPECT_EQ(killed + finished, kRounds);
  // Report what the kills hit, so a run that never interrupted anything is visible.
  std::cout << "crash rounds: " << killed << " killed, " << finished << " finished before the kill; " << newer
            << " next launches found the new version (span " << span.count() << " ms)\n";
  EXPECT_GT(killed, 0);
}

}  // namespace
}  // namespace contenttest
