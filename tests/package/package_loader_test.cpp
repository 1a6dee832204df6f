/*
 * Builds real package bundles in temporary folders and checks what PackageLoader returns when
 * logical paths are read back from them. The loader's root, manifest and opened packages are
 * process-wide state, so a test points the loader at its own bundle first and clears the manifest
 * and opened packages at the end. Reads made with no manifest set skip the hash check; with one
 * set, a mismatching package gives no value and a log line. The cases cover plain reads, refusal,
 * caching until Reset, damaged archives, a large package, a whole tree and the default root.
 */
#include "package/package_loader.h"

#include <gtest/gtest.h>

#include "core/files.h"
#include "package/package_builder.h"
#include "package/package_config.h"
#include "package/package_error.h"
#include "package/package_file.h"
#include "platform/engine/console.h"
#include "platform/engine/paths.h"
#include "package_fixtures.h"

namespace {

using Halvern::PackageConfig;
using Halvern::PackageLoader;
using Halvern::PackageManifest;
using Halvern::PackageSources;

// A bundle built by the real builder, with the loader pointed at its package folder and no
// manifest set.
class PackageLoaderTest : public ::testing::Test {
 protected:
  PackageLoaderTest() : salt_(testsupport::kTestSalt) {}

  // Leaves the manifest null, so a test that wants verification must set one before its first read
  // of a package. The Lua source carries a byte-order mark, a CRLF and a final newline, so one
  // small file covers the rules for splitting lines.
  void SetUp() override {
    sources_.AddBytes("Config.bin", testsupport::RandomBytes(20000, 3));
    sources_.AddBytes("Locales/en.json", core::ToBytes(R"({"ExtractPackage":"Unpacking content"})"));
    sources_.AddBytes("Lua/main.lua", core::ToBytes("\xEF\xBB\xBF-- main\r\nreturn {}\n"));
    manifest_ = Halvern::PackageBuilder::Build(sources_, dir_.Path(), {"0.24.7", "0.24.7", ""});
    PackageLoader::PackageManifest = nullptr;
    PackageLoader::SetPackageRoot((dir_ / "Packages").string());
  }
  void TearDown() override {
    PackageLoader::PackageManifest = nullptr;
    PackageLoader::Reset();
  }

  // Works out the file's place from the path alone, without opening anything, so it also serves
  // for packages that do not exist. The result depends on the salt in force.
  std::filesystem::path PackageFileOf(const std::string& logical) {
    return dir_ / "Packages" / PackageLoader::ResolvePackage(logical);
  }

  // Must stay the first member: package names depend on the salt, so it has to be in force before
  // SetUp builds the bundle and until the other members are destroyed.
  testsupport::SaltScope salt_;
  testsupport::TempDir dir_;
  PackageSources sources_;
  std::shared_ptr<PackageManifest> manifest_;
};

TEST_F(PackageLoaderTest, ReadsFilesAsBytesTextAndLines) {
  EXPECT_EQ(PackageLoader::ReadAllBytes("Config.bin"), testsupport::RandomBytes(20000, 3));
  EXPECT_EQ(PackageLoader::ReadAllText("Locales/en.json"), R"({"ExtractPackage":"Unpacking content"})");
  // The CR is removed with the LF, and the final newline adds no empty third line.
  EXPECT_EQ(PackageLoader::ReadAllLines("Lua/main.lua"), (std::vector<std::string>{"-- main", "return {}"}));
  // The byte-order mark is only dropped from lines; text decodes it like any character.
  EXPECT_EQ(PackageLoader::ReadAllText("Lua/main.lua")->substr(0, 3), "\xEF\xBB\xBF");
  // Backslashes in a logical path reach the same entry as forward slashes.
  EXPECT_EQ(PackageLoader::ReadAllBytes("Lua\\main.lua"), PackageLoader::ReadAllBytes("Lua/main.lua"));
}

TEST_F(PackageLoaderTest, MissingEntryOrPackageYieldsNoneWithoutALogLine) {
  engine::ConsoleCapture console;
  // Find a missing path whose package exists, and one whose package does not.
  std::string inExistingPackage, inMissingPackage;
  // Three source files fill at most three packages, so both kinds of path soon turn up. A later
  // path may replace an earlier one of the same kind, which does no harm.
  for (int n = 0; inExistingPackage.empty() || inMissingPackage.empty(); ++n) {
    const std::string path = "Lua/missing" + std::to_string(n) + ".lua";
    const bool exists = std::filesystem::exists(PackageFileOf(path));
    (exists ? inExistingPackage : inMissingPackage) = path;
  }
  EXPECT_EQ(PackageLoader::ReadAllBytes(inExistingPackage), std::nullopt);
  EXPECT_EQ(PackageLoader::ReadAllText(inMissingPackage), std::nullopt);
  EXPECT_EQ(PackageLoader::ReadAllLines(inMissingPackage), std::nullopt);
  EXPECT_TRUE(console.Lines().empty());
}

TEST_F(PackageLoaderTest, RefusedPackageIsLoggedEveryTimeAndNotCached) {
  const std::string name = PackageLoader::ResolvePackage("Config.bin");
  auto tampered = std::make_shared<PackageManifest>(*manifest_);
  // Gives the copy its own hash table, so the edits below cannot reach manifest_, which the last
  // read needs intact.
  tampered->PackageHash = manifest_->PackageHash.Clone();
  tampered->PackageHash.Set(name, std::string(32, '0'));
  PackageLoader::PackageManifest = tampered;

  engine::ConsoleCapture console;
  EXPECT_EQ(PackageLoader::ReadAllBytes("Config.bin"), std::nullopt);
  EXPECT_EQ(PackageLoader::ReadAllBytes("Config.bin"), std::nullopt);
  // Two lines for two reads: a remembered refusal would have logged once. The capture keeps
  // counting, so the 3 further down means one more line.
  EXPECT_EQ(console.Count("package verify failed: " + name), 2u);

  tampered->PackageHash.Remove(name);  // not listed at all
  EXPECT_EQ(PackageLoader::ReadAllBytes("Config.bin"), std::nullopt);
  EXPECT_EQ(console.Count("package verify failed: " + name), 3u);

  PackageLoader::PackageManifest = manifest_;  // nothing was cached, so this read succeeds
  EXPECT_EQ(PackageLoader::ReadAllBytes("Config.bin"), testsupport::RandomBytes(20000, 3));
}

TEST_F(PackageLoaderTest, TamperedPackageFileIsRefused) {
  // Set before the first read, since a package opened without a manifest would stay in use
  // unchecked.
  PackageLoader::PackageManifest = manifest_;
  const auto file = PackageFileOf("Locales/en.json");
  core::Bytes stored = core::ReadFileBytes(file);
  // Flips a single bit and keeps the length, so a check of the file size alone would not notice.
  stored[stored.size() / 2] ^= 0x01;
  core::WriteFileAtomic(file, stored);

  engine::ConsoleCapture console;
  EXPECT_EQ(PackageLoader::ReadAllText("Locales/en.json"), std::nullopt);
  EXPECT_EQ(console.Count("package verify failed: " + PackageLoader::ResolvePackage("Locales/en.json")), 1u);
}

TEST_F(PackageLoaderTest, PackageOpenedBeforeAManifestStaysCachedUntilReset) {
  ASSERT_TRUE(PackageLoader::ReadAllBytes("Config.bin"));
  auto strict = std::make_shared<PackageManifest>(*manifest_);
  // An empty table lists no package, so whatever is opened from here on is refused.
  strict->PackageHash = core::Dictionary<std::string, std::string>();
  PackageLoader::PackageManifest = strict;

  engine::ConsoleCapture console;
  EXPECT_EQ(PackageLoader::ReadAllBytes("Config.bin"), testsupport::RandomBytes(20000, 3));
  EXPECT_TRUE(console.Lines().empty());

  // Drops the opened packages but keeps the manifest, so the next read opens the file again and
  // now checks it.
  PackageLoader::Reset();
  EXPECT_EQ(PackageLoader::ReadAllBytes("Config.bin"), std::nullopt);
  EXPECT_EQ(console.Count("package verify failed: "), 1u);
}

TEST_F(PackageLoaderTest, ReplacedPackageFileIsOnlySeenAfterReset) {
  ASSERT_EQ(PackageLoader::ReadAllText("Locales/en.json"), R"({"ExtractPackage":"Unpacking content"})");
  // The same logical path under the same salt gives the same package name, which lets this file
  // take the old one's place. With no manifest set, its different hash is not refused.
  PackageSources changed;
  changed.AddBytes("Locales/en.json", core::ToBytes(R"({"ExtractPackage":"Extracting"})"));
  testsupport::TempDir other;
  Halvern::PackageBuilder::Build(changed, other.Path(), {"0.24.7", "0.24.8", ""});
  std::filesystem::copy_file(other / "Packages" / PackageLoader::ResolvePackage("Locales/en.json"),
                             PackageFileOf("Locales/en.json"), std::filesystem::copy_options::overwrite_existing);

  EXPECT_EQ(PackageLoader::ReadAllText("Locales/en.json"), R"({"ExtractPackage":"Unpacking content"})");
  PackageLoader::Reset();
  EXPECT_EQ(PackageLoader::ReadAllText("Locales/en.json"), R"({"ExtractPackage":"Extracting"})");
}

TEST_F(PackageLoaderTest, DamagedArchiveThrowsNamingThePackageFile) {
  // Correctly encrypted with the package's key, but the archive inside is garbage.
  const std::string name = PackageLoader::ResolvePackage("Config.bin");
  const auto file = dir_ / "Packages" / name;
  // No manifest is set, so the hash check cannot refuse the file first and the failure comes from
  // opening the archive. That is an exception, not an empty result with a log line.
  core::WriteFileAtomic(file, Halvern::PackageFile::Seal(name, testsupport::RandomBytes(5000, 9)));
  try {
    PackageLoader::ReadAllBytes("Config.bin");
    FAIL() << "damaged package opened";
  } catch (const Halvern::PackageError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  // Still not cached: a repaired file opens on the next read.
  Halvern::PackageBuilder::Build(sources_, dir_.Path(), {"0.24.7", "0.24.7", ""});
  // Adding a Reset before this read would hide a failed open that had been cached.
  EXPECT_EQ(PackageLoader::ReadAllBytes("Config.bin"), testsupport::RandomBytes(20000, 3));
}

TEST(PackageLoaderLargeTest, LargePackageIsVerifiedAndRefusedLikeASmallOne) {
  // Large enough that its digest is computed beside the decryption.
  testsupport::SaltScope salt(testsupport::kTestSalt);
  testsupport::TempDir bundle;
  PackageSources sources;
  sources.AddBytes("Tables/big.bin", testsupport::RandomBytes(3u << 20, 11));
  const auto manifest = Halvern::PackageBuilder::Build(sources, bundle.Path(), {"0.24.7", "0.24.7", ""});
  PackageLoader::SetPackageRoot((bundle / "Packages").string());
  PackageLoader::PackageManifest = manifest;
  EXPECT_EQ(PackageLoader::ReadAllBytes("Tables/big.bin"), testsupport::RandomBytes(3u << 20, 11));

  const std::string name = PackageLoader::ResolvePackage("Tables/big.bin");
  core::Bytes stored = core::ReadFileBytes(bundle / "Packages" / name);
  stored[12345] ^= 0x10;
  core::WriteFileAtomic(bundle / "Packages" / name, stored);
  // The successful read above left the package open; without this the next read would be served
  // from it and miss the changed byte.
  PackageLoader::Reset();
  engine::ConsoleCapture console;
  EXPECT_EQ(PackageLoader::ReadAllBytes("Tables/big.bin"), std::nullopt);
  EXPECT_EQ(console.Count("package verify failed: " + name), 1u);
  PackageLoader::PackageManifest = nullptr;
  PackageLoader::Reset();
}

TEST(PackageLoaderRoundTripTest, TwoHundredFileTreeReadsBackByteIdentical) {
  testsupport::SaltScope salt(testsupport::kTestSalt);
  testsupport::TempDir content, bundle;
  std::vector<std::pair<std::string, core::Bytes>> files;
  for (int n = 0; n < 200; ++n) {
    const std::string folder = n % 3 == 0 ? "Lua/Shared/zorv" : n % 3 == 1 ? "Tables" : "Locales";
    const std::string logical = folder + "/file" + std::to_string(n) + (n % 2 ? ".bin" : ".txt");
    core::Bytes data;
    if (n % 2) {
      // Sizes vary with n: 97 bytes for n = 1, but 21 for n = 93, as 9021 wraps at 9000.
      data = testsupport::RandomBytes(static_cast<std::size_t>(n * 97 % 9000), static_cast<unsigned>(n));
    } else {
      std::string text;
      // The line count is n % 40, so files 0, 40, 80, 120 and 160 are empty and test that an empty
      // entry reads back as present with no bytes.
      for (int line = 0; line < n % 40; ++line) text += "local value" + std::to_string(line) + " = " + std::to_string(n) + "\r\n";
      data = core::ToBytes(text);
    }
    core::WriteFileAtomic(content / logical, data);
    files.emplace_back(logical, std::move(data));
  }
  PackageSources sources;
  sources.AddFolder(content.Path());
  const auto manifest = Halvern::PackageBuilder::Build(sources, bundle.Path(), {"0.24.7", "0.24.7", ""});
  // Packages are chosen by a hex digit of the path's hash; 200 paths put about 12 files in each of
  // the 16.
  EXPECT_EQ(manifest->PackageHash.Count(), 16u);

  PackageLoader::SetPackageRoot((bundle / "Packages").string());
  // Loaded from disk instead of reusing the builder's object, so the saved manifest must also hold
  // the right hashes.
  PackageLoader::PackageManifest = PackageManifest::Load(bundle / "Packages.manifest");
  for (const auto& [logical, data] : files) {
    const auto read = PackageLoader::ReadAllBytes(logical);
    ASSERT_TRUE(read) << logical;
    EXPECT_EQ(*read, data) << logical;
  }
  PackageLoader::PackageManifest = nullptr;
  PackageLoader::Reset();
}

TEST(PackageLoaderRootTest, DefaultFolderIsFixedAtFirstUse) {
  testsupport::TempDir persistent, bundle;
  engine::Paths::SetPersistentFolder(persistent.Path().string());
  engine::Paths::SetBuiltInFolder(bundle.Path().string());

  PackageLoader::SetPackageRoot("");
  EXPECT_EQ(PackageLoader::PackageRoot(), (persistent / "Packages").string());
  // Moving the persistent folder after the root has been asked for must not change the answer.
  engine::Paths::SetPersistentFolder((persistent / "moved").string());
  EXPECT_EQ(PackageLoader::PackageRoot(), (persistent / "Packages").string());

  // With package mode off the default lies under the built-in folder. The root has to be set again
  // after the switch, because the one already worked out would stay.
  PackageConfig::EnablePackageMode = false;
  PackageLoader::SetPackageRoot("");
  EXPECT_EQ(PackageLoader::PackageRoot(), (bundle / "Packages").string());

  // Puts the process-wide settings back, since both temporary folders disappear when the test
  // returns.
  PackageConfig::EnablePackageMode = true;
  engine::Paths::SetPersistentFolder("");
  engine::Paths::SetBuiltInFolder("");
  PackageLoader::SetPackageRoot("");
}

}  // namespace
