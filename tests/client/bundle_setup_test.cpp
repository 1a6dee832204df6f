/*
 * Checks that setting up a client from a bundle folder puts the paths, settings and package
 * configuration in place, and that bundles with a missing, malformed or mismatched part are
 * refused with a telling message. Each test builds a bundle in a temporary folder, runs
 * SetupBundle on it and then inspects the static state it leaves behind. Language files are
 * afterwards loaded through the package loader, which ties the set-up to its first real use. Since
 * that state is shared by the whole process, the fixture clears the loader, paths and settings
 * after each test.
 */
#include "client/bundle_setup.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/boot_error.h"
#include "client_test_bundle.h"
#include "core/files.h"
#include "locale/localization.h"
#include "package/package_config.h"
#include "package/package_loader.h"
#include "package/package_manifest.h"
#include "platform/engine/console.h"
#include "platform/engine/paths.h"

namespace {

using client::BootError;
using Halvern::Localization;
using Halvern::LocalizationError;
using client::SetupBundle;
using Halvern::PackageConfig;
using Halvern::PackageLoader;

// Only the English file is usable. The others each fail in their own way: an array instead of an
// object, a number where a text belongs, and text that is not JSON at all.
const std::map<std::string, std::string> kContent{
    {"Locales/en.json", R"({"ConnectSuccess": "Connected.", "RetryConnect": "Again…"})"},
    {"Locales/fr.json", R"(["not", "an", "object"])"},
    {"Locales/de.json", R"({"ConnectSuccess": 3})"},
    {"Locales/es.json", "{ broken"},
};

class BundleSetupTest : public ::testing::Test {
 protected:
  // Runs before dir_ is destroyed. Without it, the next test would start with a package root and
  // engine folders that point into a deleted directory.
  void TearDown() override {
    PackageLoader::PackageManifest = nullptr;
    PackageLoader::SetPackageRoot({});
    engine::Paths::SetBuiltInFolder({});
    engine::Paths::SetPersistentFolder({});
    core::Settings::Global().Clear();
  }

  // Only names the path; a test has to call BuildBundle before anything exists there.
  std::filesystem::path Bundle() const { return dir_ / "bundle"; }

  clienttest::TempDir dir_;
};

TEST_F(BundleSetupTest, SetsFoldersSettingsAndManifestAndReadsThroughThePackages) {
  clienttest::BuildBundle(Bundle(), kContent);
  const std::string persistent = (dir_ / "persistent").string();
  // The trailing slash is deliberate: the expectations below want the bundle path without it.
  const client::BundleSetup setup = SetupBundle(Bundle().string() + "/", persistent);

  EXPECT_EQ(setup.bundlePath, Bundle().string());
  EXPECT_EQ(engine::Paths::BuiltInFolder(), Bundle().string());
  EXPECT_EQ(setup.persistentPath, persistent);
  EXPECT_EQ(engine::Paths::PersistentFolder(), persistent);
  EXPECT_EQ(setup.contentVersion, "1.2.3");
  EXPECT_EQ(PackageConfig::Version, "1.2.3");
  // Compared with the manifest on disk rather than a fixed number, so adding content to the test
  // bundle does not break it.
  EXPECT_EQ(setup.packageCount, Halvern::PackageManifest::Load(Bundle() / "Packages.manifest")->PackageHash.Count());
  EXPECT_EQ(PackageConfig::ApiURL, "https://127.0.0.1:1");
  // Package mode: the launch extracts and sets the manifest in force; reads go to the
  // persistent folder.
  EXPECT_TRUE(PackageConfig::EnablePackageMode);
  EXPECT_EQ(PackageLoader::PackageManifest, nullptr);
  EXPECT_EQ(PackageLoader::PackageRoot(), persistent + "/Packages");
  // The test does the launch's extraction by hand. The parent folder has to exist first, because a
  // recursive copy creates the target directory but not the ones above it.
  std::filesystem::create_directories(persistent);
  std::filesystem::copy(Bundle() / "Packages", std::filesystem::path(persistent) / "Packages",
                        std::filesystem::copy_options::recursive);

  Localization::SetLanguage(10);
  // Both entries of the English file, read from the persistent copy.
  EXPECT_EQ(Localization::TextCount(), 2u);
  EXPECT_EQ(Localization::Get("RetryConnect"), "Again…");
  Localization::Reset();
}

TEST_F(BundleSetupTest, RefusesBundlesItCannotUse) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> spoil;
    const char* message;
  };
  // Each entry damages a sound bundle in one way and names a fragment of the error that damage
  // must cause.
  const std::vector<Case> cases{
      {"missing folder", [](const auto& b) { std::filesystem::remove_all(b); }, "not found"},
      {"no settings", [](const auto& b) { std::filesystem::remove(b / "settings.json"); }, "has no settings.json"},
      {"no salt", [](const auto& b) { core::WriteFileAtomic(b / "settings.json", R"({"api_url": "x"})"); },
       "sets no hash_salt"},
      {"malformed settings", [](const auto& b) { core::WriteFileAtomic(b / "settings.json", "{"); }, "not valid JSON"},
      {"no manifest", [](const auto& b) { std::filesystem::remove(b / "Packages.manifest"); },
       "has no Packages.manifest"},
      {"malformed manifest", [](const auto& b) { core::WriteFileAtomic(b / "Packages.manifest", "[]"); },
       "Packages.manifest"},
      {"other application version",
       [](const auto& b) {
         // The manifest is changed through its own class, so it stays well formed and the version
         // is the only thing left to object to.
         const auto manifest = Halvern::PackageManifest::Load(b / "Packages.manifest");
         manifest->AppVersion = "0.1.0";
         manifest->Save(b / "Packages.manifest");
       },
       "built for application version 0.1.0, this client is"},
  };
  for (const Case& c : cases) {
    // Built anew in every round and removed at the end of it, so the damage from one case cannot
    // cause the error expected of the next.
    clienttest::BuildBundle(Bundle(), kContent);
    c.spoil(Bundle());
    try {
      SetupBundle(Bundle().string(), {});
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
      // Whatever went wrong, the error text must not give away the salt from the bundle's
      // settings.
      EXPECT_EQ(std::string(e.what()).find(clienttest::kSalt), std::string::npos) << c.name;
    }
    std::filesystem::remove_all(Bundle());
  }
}

// The launcher reads the language through the packages set up here.
TEST_F(BundleSetupTest, LanguageFilesThatAreMissingMalformedOrRefusedLeaveTheLanguageAsItWas) {
  clienttest::BuildBundle(Bundle(), kContent);
  SetupBundle(Bundle().string(), (dir_ / "persistent").string());
  // Read in place from the bundle, verified against its manifest, as with package mode off.
  PackageConfig::EnablePackageMode = false;
  // These overrides have to come after SetupBundle, which points the root at the persistent
  // folder, where nothing has been extracted in this test, and leaves the manifest null.
  PackageLoader::SetPackageRoot((Bundle() / "Packages").string());
  PackageLoader::PackageManifest = Halvern::PackageManifest::Load(Bundle() / "Packages.manifest");
  Localization::SetLanguage(10);
  ASSERT_EQ(Localization::Get("RetryConnect"), "Again…");

  engine::ConsoleCapture console;
  // A missing file is logged and does not throw, unlike the malformed ones below, which raise
  // LocalizationError.
  Localization::SetLanguage(21);  // Italian: no file
  EXPECT_EQ(console.Count("Load localize file Locales/it.json failed"), 1u);
  const std::vector<std::pair<Halvern::SystemLanguage, const char*>> malformed{
      {14, "is not a JSON object"},
      {34, "is not valid JSON"},
      {15, "the value of \"ConnectSuccess\" is not a string"},
  };
  for (const auto& [language, message] : malformed) {
    try {
      Localization::SetLanguage(language);
      ADD_FAILURE() << language << ": accepted";
    } catch (const LocalizationError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << language << ": " << e.what();
    }
  }
  // After four failed switches, one missing and three malformed, both the language number and its
  // texts are still the English ones.
  EXPECT_EQ(Localization::Language(), 10);
  EXPECT_EQ(Localization::Get("RetryConnect"), "Again…");

  // A package that no longer matches the manifest is refused, and logged, at every attempt.
  const std::filesystem::path package = Bundle() / "Packages" / PackageLoader::ResolvePackage("Locales/en.json");
  core::Bytes bytes = core::ReadFileBytes(package);
  // Flips a single bit in the middle and keeps the size, so only a check of the content can notice
  // the change.
  bytes[bytes.size() / 2] ^= 0x01;
  core::WriteFileAtomic(package, bytes);
  PackageLoader::Reset();
  Localization::Reload();
  Localization::Reload();
  // Two reloads give two refusals and two load failures. Neither throws, and the texts loaded
  // earlier stay in use.
  EXPECT_EQ(console.Count("package verify failed: " + PackageLoader::ResolvePackage("Locales/en.json")), 2u);
  EXPECT_EQ(console.Count("Load localize file Locales/en.json failed"), 2u);
  EXPECT_EQ(Localization::Get("RetryConnect"), "Again…");
  Localization::Reset();
}

}  // namespace
