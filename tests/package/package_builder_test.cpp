/*
 * Checks how source files become a bundle of packages with a manifest, and how the verifier
 * compares such a bundle with its manifest and its sources. PackageSources gathers files under
 * normalised logical paths, PackageBuilder writes them into packages chosen by path hash, and
 * PackageVerifier reports problems as a list of texts. The fixture sets a salt and writes a
 * content tree before each of its tests, because building without a salt is refused. Tests then
 * build into temporary folders, damage or change something, and look at the result.
 */
#include "package/package_builder.h"

#include <gtest/gtest.h>

#include "core/files.h"
#include "package/package_config.h"
#include "package/package_error.h"
#include "package/package_loader.h"
#include "package/package_verifier.h"
#include "package_fixtures.h"

namespace {

using Halvern::PackageBuilder;
using Halvern::PackageError;
using Halvern::PackageSources;
using Halvern::PackageVerifier;

const Halvern::PackageBuildOptions kOptions{"0.24.7", "0.24.7", "https://cdn.test/Ravelmoor/Update/PellaniHW/0.24.7"};

// A content folder of a few dozen text and binary files.
void WriteTree(const std::filesystem::path& root) {
  // Writes 40 scripts and 40 tables, 80 files in all. The tables grow from 100 bytes to 100 + 39 *
  // 31 = 1309, and the paths spread widely enough to fill the sixteen packages the verifier test
  // expects.
  for (int n = 0; n < 40; ++n) {
    const std::string name = "Lua/m" + std::to_string(n) + ".lua";
    testsupport::WriteFile(root / name, "return " + std::to_string(n * n) + "\n");
    core::WriteFileAtomic(root / ("Tables/t" + std::to_string(n) + ".bin"),
                          testsupport::RandomBytes(static_cast<std::size_t>(100 + n * 31), static_cast<unsigned>(n)));
  }
}

class PackageBuilderTest : public ::testing::Test {
 protected:
  PackageBuilderTest() : salt_(testsupport::kTestSalt) { WriteTree(content_.Path()); }
  // The loader's manifest and state are static and outlive the fixture, so they are cleared to
  // keep one test from influencing the next.
  void TearDown() override {
    Halvern::PackageLoader::PackageManifest = nullptr;
    Halvern::PackageLoader::Reset();
  }

  // Collects the tree afresh on each call, so an edit made to content_ between two builds is
  // picked up by the second.
  std::shared_ptr<Halvern::PackageManifest> BuildInto(const std::filesystem::path& out) {
    PackageSources sources;
    sources.AddFolder(content_.Path());
    return PackageBuilder::Build(sources, out, kOptions);
  }

  testsupport::SaltScope salt_;
  testsupport::TempDir content_;
  testsupport::TempDir out_;
};

TEST_F(PackageBuilderTest, SameTreeGivesIdenticalPackagesAndAChangeTouchesOnePackage) {
  const auto first = BuildInto(out_ / "a");
  const auto second = BuildInto(out_ / "b");
  // The manifest carries the package digests, so equal JSON already implies equal packages; the
  // loop below compares the stored bytes directly as well.
  EXPECT_EQ(first->ToJson(), second->ToJson());
  for (const auto& [name, digest] : first->PackageHash) {
    EXPECT_EQ(core::ReadFileBytes(out_ / "a/Packages" / name), core::ReadFileBytes(out_ / "b/Packages" / name));
  }

  testsupport::WriteFile(content_ / "Lua/m7.lua", "return 'changed'\n");
  // Builds over the earlier output in the same folder. The comparison still works because the
  // first manifest is held in memory.
  const auto changed = BuildInto(out_ / "a");
  const std::string touched = Halvern::PackageLoader::ResolvePackage("Lua/m7.lua");
  for (const auto& [name, digest] : first->PackageHash) {
    // Checks both directions at once: the digest must be unchanged for other packages and must
    // differ for the one that holds Lua/m7.lua.
    EXPECT_EQ(changed->PackageHash.At(name) == digest, name != touched) << name;
  }
}

TEST_F(PackageBuilderTest, WritesTheManifestFields) {
  const auto manifest = BuildInto(out_.Path());
  const auto loaded = Halvern::PackageManifest::Load(out_ / "Packages.manifest");
  EXPECT_EQ(loaded->ToJson(), manifest->ToJson());
  EXPECT_EQ(loaded->UpdateURL, kOptions.UpdateURL);
  for (const auto& [name, digest] : loaded->PackageHash) {
    EXPECT_TRUE(PackageBuilder::IsPackageFileName(name)) << name;
    // The digest in the manifest is the hash of the package file as stored on disk, so it can be
    // checked without opening the package.
    EXPECT_EQ(digest, Halvern::PackageConfig::FileHash((out_ / "Packages" / name).string()));
  }
}

// The second build has a single file and so a single package. Packages left from the first build
// must be deleted, or the folder would hold files the new manifest does not list.
TEST_F(PackageBuilderTest, RemovesPackagesTheNewSetNoLongerHas) {
  BuildInto(out_.Path());
  PackageSources one;
  one.AddBytes("Config.bin", core::ToBytes("tables"));
  PackageBuilder::Build(one, out_.Path(), kOptions);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out_ / "Packages")) {
    EXPECT_EQ(entry.path().filename().string(), Halvern::PackageLoader::ResolvePackage("Config.bin"));
    ++files;
  }
  EXPECT_EQ(files, 1u);
  EXPECT_TRUE(PackageVerifier::Verify(out_.Path(), &one).Ok());
}

TEST_F(PackageBuilderTest, RefusesToBuildWithoutASalt) {
  // Takes away the salt the fixture has set. The build has to throw before it writes a manifest.
  core::Settings::Global().Remove("hash_salt");
  EXPECT_THROW(BuildInto(out_.Path()), PackageError);
  EXPECT_FALSE(std::filesystem::exists(out_ / "Packages.manifest"));
}

TEST(PackageSourcesTest, DuplicateLogicalPathsAfterSeparatorNormalisationAreRefused) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "Lua/a.lua", "1");
  // This relies on a file system where a backslash is an ordinary character in a name. Both files
  // normalise to Lua/a.lua, and the message has to give the logical path and both real paths so
  // the user can find them.
  testsupport::WriteFile(dir / "Lua\\a.lua", "2");  // one file whose name holds a backslash
  PackageSources sources;
  try {
    sources.AddFolder(dir.Path());
    FAIL() << "duplicate accepted";
  } catch (const PackageError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("\"Lua/a.lua\""), std::string::npos) << message;
    EXPECT_NE(message.find((dir / "Lua/a.lua").string()), std::string::npos) << message;
    EXPECT_NE(message.find((dir / "Lua\\a.lua").string()), std::string::npos) << message;
  }

  PackageSources mixed;
  mixed.AddBytes("Locales\\en.json", {});
  EXPECT_THROW(mixed.AddBytes("Locales/en.json", {}), PackageError);
  // The path is stored with forward slashes, and the refused second call has not added an entry.
  EXPECT_EQ(mixed.LogicalPaths(), std::vector<std::string>{"Locales/en.json"});
}

TEST(PackageSourcesTest, LogicalPathsTheClientCouldNeverAskForAreRefused) {
  // Covers an empty path, an absolute one, empty segments, and segments that are just "." or "..".
  // The last entry shows that backslashes are converted before the segments are checked, since it
  // becomes a/../b.
  for (const std::string bad : {"", "/abs.lua", "Lua/", "Lua//a.lua", "./a.lua", "Lua/../a.lua", "..", "a\\..\\b"}) {
    EXPECT_THROW(PackageSources::NormalizeLogicalPath(bad), PackageError) << bad;
  }
  EXPECT_EQ(PackageSources::NormalizeLogicalPath("Lua\\Shared\\x.lua"), "Lua/Shared/x.lua");
  // Dots inside a name are fine; only a segment consisting entirely of one or two dots is refused.
  EXPECT_EQ(PackageSources::NormalizeLogicalPath("a.b/.hidden"), "a.b/.hidden");
}

TEST(PackageSourcesTest, FolderPrefixAndSingleFiles) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "src/main.lua", "x");
  testsupport::WriteFile(dir / "readme.txt", "y");
  PackageSources sources;
  sources.AddFolder(dir / "src", "Lua/");
  sources.AddFile("Docs/README.txt", dir / "readme.txt");
  // The folder was added first, yet Docs comes before Lua: the paths are listed in sorted order,
  // not in the order of adding. The prefix goes in front of the path relative to the folder, so
  // src/main.lua becomes Lua/main.lua.
  EXPECT_EQ(sources.LogicalPaths(), (std::vector<std::string>{"Docs/README.txt", "Lua/main.lua"}));
  EXPECT_EQ(sources.Read("Docs/README.txt"), core::ToBytes("y"));
  EXPECT_THROW(sources.AddFolder(dir / "none"), PackageError);
  EXPECT_THROW(sources.AddFile("x", dir / "src"), PackageError);
}

TEST_F(PackageBuilderTest, VerifierAcceptsAGoodBundleAndFindsEachKindOfDamage) {
  BuildInto(out_.Path());
  PackageSources sources;
  sources.AddFolder(content_.Path());
  const auto good = PackageVerifier::Verify(out_.Path(), &sources);
  EXPECT_TRUE(good.Ok()) << good.problems.front();
  EXPECT_EQ(good.logicalFiles, 80u);
  EXPECT_EQ(good.entries, 80u);
  EXPECT_EQ(good.packages, 16u);

  // A source the bundle lacks, and a bundle entry no source accounts for.
  PackageSources more;
  more.AddFolder(content_.Path());
  more.AddBytes("Lua/extra.lua", core::ToBytes("return 1"));
  // The bundle matches its manifest and the 80 tree files, so the one extra source is the single
  // problem.
  EXPECT_EQ(PackageVerifier::Verify(out_.Path(), &more).problems.size(), 1u);
  PackageSources fewer;
  // The text equals what WriteTree stores for n = 1, so this file matches and the complaints
  // concern the bundle's other entries.
  fewer.AddBytes("Lua/m1.lua", core::ToBytes("return 1\n"));
  const auto stray = PackageVerifier::Verify(out_.Path(), &fewer);
  EXPECT_FALSE(stray.Ok());
  EXPECT_NE(stray.problems.back().find("no source accounts for"), std::string::npos);

  // A tampered package and an unlisted file.
  const std::string name = Halvern::PackageLoader::ResolvePackage("Lua/m3.lua");
  core::Bytes stored = core::ReadFileBytes(out_ / "Packages" / name);
  // Flipping the last byte keeps the file size the same, so the damage shows only when the
  // contents are checked.
  stored.back() ^= 0xFF;
  core::WriteFileAtomic(out_ / "Packages" / name, stored);
  testsupport::WriteFile(out_ / "Packages" / "stray.tmp", "x");
  // Without sources the bundle is checked against its own manifest alone. The damaged package is
  // reported before the unlisted file, and the tests below depend on that order.
  const auto damaged = PackageVerifier::Verify(out_.Path());
  ASSERT_EQ(damaged.problems.size(), 2u);
  EXPECT_NE(damaged.problems[0].find(name), std::string::npos) << damaged.problems[0];
  EXPECT_NE(damaged.problems[1].find("stray.tmp"), std::string::npos) << damaged.problems[1];
}

TEST_F(PackageBuilderTest, VerifierNoticesAnotherSalt) {
  BuildInto(out_.Path());
  // Takes the place of the fixture's salt after the build. It also has twenty letters and digits,
  // so it is a valid salt that simply does not fit this bundle, and each of the sixteen packages
  // is reported.
  testsupport::SaltScope other("OtherSaltOtherSalt12");
  const auto report = PackageVerifier::Verify(out_.Path());
  EXPECT_EQ(report.problems.size(), 16u);
  EXPECT_NE(report.problems.front().find("hash_salt"), std::string::npos);
}

}  // namespace
