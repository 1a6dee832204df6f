/*
 * Runs the extractor's routines on temporary folders and checks what reaches the persistent
 * folder, which progress and tips are reported, and when Packages.lock stays behind. A test builds
 * a bundle, runs an extraction to its end, then reads the files back through PackageLoader and
 * compares them with the texts the bundle was built from. Folders, package root, manifest in
 * force, progress and the web request switch are process-wide, so each must be set before the
 * extraction that depends on it. A recorder sees only what is reported after its construction, so
 * its place in a test decides what is counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content_fixture.h"
#include "core/files.h"
#include "package/package_extractor.h"
#include "package/package_loader.h"

namespace contenttest {
namespace {

namespace fs = std::filesystem;
using Halvern::PackageExtractor;
using Halvern::PackageLoader;

class ExtractorTest : public ContentTest {
 protected:
  // Also replaces contents_, which ExpectContentReadable compares with, so the expected texts are
  // those of the latest bundle. The version is part of each text, so bundles of different versions
  // differ in content.
  void Bundle(int packages, const std::string& version = "1.0.0") {
    contents_ = MakeContents(packages, "bundle " + version);
    BuildContent(bundle_.Path(), contents_, version, "https://127.0.0.1:1/update");
  }
  // True means only that the routine ended within the time limit. A failed copy ends it as well,
  // so success has to be checked through the tips, the lock or the files.
  bool Extract() { return RunRoutine(PackageExtractor::ExtractPackage()); }
  // Every bundled file reads back through the store from the persistent folder, verified.
  void ExpectContentReadable() {
    PackageLoader::Reset();
    for (const auto& [digit, text] : contents_) {
      EXPECT_EQ(PackageLoader::ReadAllText(PathInPackage(digit)), text) << digit;
    }
  }
  Contents contents_;
};

TEST_F(ExtractorTest, FirstExtractionSpreadsEightyOverThePackagesAndRemovesTheLock) {
  // The first step is 20, then package i of n brings the value to 20 + 80 * i / n, rounded down.
  // For three packages that is 46.67, 73.33 and 100, reported as 46, 73 and 100.
  const std::vector<std::pair<int, std::vector<std::int32_t>>> cases{
      {3, {20, 46, 73, 100}},
      {7, {20, 31, 42, 54, 65, 77, 88, 100}},
  };
  for (const auto& [packages, expected] : cases) {
    // Each case gets empty folders of its own, otherwise the second would find the packages of the
    // first. The package root has to move along with the persistent folder.
    TempDir bundle, persistent;
    engine::Paths::SetBuiltInFolder(bundle.Str());
    engine::Paths::SetPersistentFolder(persistent.Str());
    PackageLoader::SetPackageRoot((persistent.Path() / "Packages").string());
    BuildContent(bundle.Path(), MakeContents(packages, "x"), "1.0.0", "https://127.0.0.1:1/update");
    // Reset before the recorder exists, so the 0 is not among the recorded values.
    Halvern::PackageNotify::SetProgress(0);
    NotifyRecorder notify;
    ASSERT_TRUE(RunRoutine(PackageExtractor::ExtractPackage()));
    EXPECT_EQ(notify.progress, expected) << packages << " packages";
    EXPECT_EQ(notify.TipsStartingWith("ExtractPackage", false), 1);
    EXPECT_FALSE(fs::exists(persistent.Path() / "Packages.lock"));
    ASSERT_TRUE(PackageLoader::PackageManifest);
    EXPECT_EQ(PackageLoader::PackageManifest->PackageHash.Count(), static_cast<std::size_t>(packages));
  }
}

TEST_F(ExtractorTest, SecondLaunchCopiesNothingAndKeepsUpdatedPackages) {
  Bundle(3);
  ASSERT_TRUE(Extract());
  ExpectContentReadable();
  // Stands for a package the updater replaced: the extractor must not touch it.
  core::WriteFileAtomic(PersistentPackage('0'), std::string_view("updated"));
  const auto before = fs::last_write_time(PersistentPackage('1'));

  // Starting from 7 shows that the extractor adds to the current progress: with nothing to copy it
  // adds its whole 100 in one step, giving 107.
  Halvern::PackageNotify::SetProgress(7);
  NotifyRecorder notify;
  ASSERT_TRUE(Extract());
  EXPECT_EQ(notify.progress, std::vector<std::int32_t>{107});
  EXPECT_TRUE(notify.tips.empty());
  EXPECT_EQ(core::ReadFileText(PersistentPackage('0')), "updated");
  EXPECT_EQ(fs::last_write_time(PersistentPackage('1')), before);
}

TEST_F(ExtractorTest, ExtractsAgainWhenThePersistentStateCannotBeTrusted) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
  };
  const std::vector<Case> cases{
      {"lock left by a cut-short extraction",
       [](const fs::path& p) {
         // Creates an empty lock file; its presence alone has to force a new extraction.
         std::ofstream(p / "Packages.lock").flush();
         core::WriteFileAtomic(p / "Packages" / "stray.bin", std::string_view("x"));
       }},
      {"manifest of an older application",
       [](const fs::path& p) {
         auto m = Halvern::PackageManifest::Load(p / "Packages.manifest");
         m->AppVersion = "0.1.0";
         m->Save(p / "Packages.manifest");
       }},
      {"unreadable manifest", [](const fs::path& p) { core::WriteFileAtomic(p / "Packages.manifest", std::string_view("{oops")); }},
      {"manifest whose versions do not parse",
       [](const fs::path& p) {
         auto m = Halvern::PackageManifest::Load(p / "Packages.manifest");
         m->AppVersion = "zero";
         m->Save(p / "Packages.manifest");
       }},
  };
  Bundle(3);
  for (const auto& c : cases) {
    ASSERT_TRUE(Extract()) << c.what;
    // Damaged in every case, so the read-back at the end passes only if the package was really
    // copied again.
    core::WriteFileAtomic(PersistentPackage('0'), std::string_view("damaged"));
    c.spoil(persistent_.Path());
    // Made after the first extraction, so the single tip expected below belongs to the second.
    NotifyRecorder notify;
    ASSERT_TRUE(Extract()) << c.what;
    EXPECT_EQ(notify.TipsStartingWith("ExtractPackage", false), 1) << c.what;
    EXPECT_FALSE(fs::exists(Persistent("Packages.lock"))) << c.what;
    EXPECT_FALSE(fs::exists(persistent_ / "Packages" / "stray.bin")) << c.what;
    ExpectContentReadable();
  }
}

TEST_F(ExtractorTest, FailingCopyShowsAnErrorTipAndKeepsTheLock) {
  Bundle(3);
  // The bundle's manifest still lists this package, so the copy is attempted and fails.
  fs::remove(bundle_ / "Packages" / PackageName('1'));
  NotifyRecorder notify;
  ASSERT_TRUE(Extract());
  EXPECT_EQ(notify.TipsStartingWith("CopyFileFail", true), 1);
  EXPECT_TRUE(fs::exists(Persistent("Packages.lock")));
  // The routine ended at the failed copy.
  EXPECT_FALSE(fs::exists(PersistentPackage('2')));

  // Once the bundle is whole again, the next launch extracts everything.
  Bundle(3);
  // The lock kept by the failed run is what makes this launch start over.
  ASSERT_TRUE(Extract());
  EXPECT_FALSE(fs::exists(Persistent("Packages.lock")));
  ExpectContentReadable();
}

TEST_F(ExtractorTest, BundleReadThroughWebRequestsCopiesAllAndGoesOnPastAFailure) {
  PackageExtractor::BundleThroughWebRequests = true;
  Bundle(3);
  ASSERT_TRUE(Extract());
  EXPECT_FALSE(fs::exists(Persistent("Packages.lock")));
  ExpectContentReadable();

  // Without its manifest the persistent folder no longer counts as extracted, so the next run
  // copies again and meets the missing package.
  fs::remove(Persistent("Packages.manifest"));
  fs::remove(bundle_ / "Packages" / PackageName('1'));
  NotifyRecorder notify;
  ASSERT_TRUE(Extract());
  PackageExtractor::BundleThroughWebRequests = false;
  EXPECT_EQ(notify.TipsStartingWith("CopyFileFail", true), 1);
  EXPECT_TRUE(fs::exists(PersistentPackage('2')));  // went on with the next package
  // Progress was 0 at SetUp, and the failed package still takes its share of the second 100.
  EXPECT_EQ(notify.progress.back(), 200);  // 100 from each extraction
  EXPECT_TRUE(fs::exists(Persistent("Packages.lock")));  // not every copy succeeded
}

TEST_F(ExtractorTest, ExtractFileCopiesOnePackageAlone) {
  Bundle(2);
  ASSERT_TRUE(RunRoutine(PackageExtractor::ExtractFile(PackageName('1'), true)));
  EXPECT_TRUE(fs::exists(PersistentPackage('1')));
  EXPECT_FALSE(fs::exists(PersistentPackage('0')));
  // Copying a single package must not write the manifest, or a later launch could take the folder
  // for fully extracted.
  EXPECT_FALSE(fs::exists(Persistent("Packages.manifest")));
}

}  // namespace
}  // namespace contenttest
