#include "package/package_manifest.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/files.h"
#include "package_fixtures.h"

namespace {

using Halvern::PackageManifest;

const std::string kNameA = "ffffffffffffffffffffffffffffffffffffffff";
const std::string kNameB = "0000000000000000000000000000000000000000";

TEST(PackageManifestTest, ReadsCompactJsonAndKeepsPackageOrder) {
  const auto manifest = PackageManifest::Parse(
      R"({"PackageHash":{")" + kNameA + R"(":"0123456789abcdef0123456789abcdef",")" + kNameB +
      R"(":"fedcba9876543210fedcba9876543210"},"Version":"0.24.8","UpdateURL":"https://cdn.test/u","AppVersion":"0.24.7","Extra":1})");
  EXPECT_EQ(manifest->AppVersion, "0.24.7");
  EXPECT_EQ(manifest->Version, "0.24.8");
  EXPECT_EQ(manifest->UpdateURL, "https://cdn.test/u");
  EXPECT_EQ(manifest->PackageHash.Keys(), (std::vector<std::string>{kNameA, kNameB}));
  EXPECT_EQ(manifest->PackageHash.At(kNameB), "fedcba9876543210fedcba9876543210");
}

TEST(PackageManifestTest, SavesIndentedAndLoadsBackEqual) {
  testsupport::TempDir dir;
  PackageManifest manifest;
  manifest.AppVersion = "0.24.7";
  manifest.Version = "0.25.1";
  manifest.UpdateURL = "https://cdn.test/Ravelmoor/Update/PellaniHW/0.24.7";
  manifest.PackageHash.Set(kNameA, "0123456789abcdef0123456789abcdef");
  manifest.PackageHash.Set(kNameB, "fedcba9876543210fedcba9876543210");
  manifest.Save(dir / "Packages.manifest");

  const std::string text = core::ReadFileText(dir / "Packages.manifest");
  EXPECT_NE(text.find("\n  \"AppVersion\": \"0.24.7\""), std::string::npos) << text;
  EXPECT_LT(text.find("AppVersion"), text.find("PackageHash"));

  const auto loaded = PackageManifest::Load(dir / "Packages.manifest");
  EXPECT_EQ(loaded->ToJson(), manifest.ToJson());
  EXPECT_EQ(loaded->PackageHash.Keys(), (std::vector<std::string>{kNameA, kNameB}));
}

TEST(PackageManifestTest, MalformedManifestsAreRefusedWithTheirName) {
  const std::string good = R"("AppVersion":"1.0","Version":"1.0","UpdateURL":"u")";
  const std::string cases[] = {
      "",
      "{",
      "[]",
      R"({"Version":"1.0","UpdateURL":"u","PackageHash":{}})",
      R"({"AppVersion":1,"Version":"1.0","UpdateURL":"u","PackageHash":{}})",
      "{" + good + "}",
      "{" + good + R"(,"PackageHash":[]})",
      "{" + good + R"(,"PackageHash":{"a":5}})",
  };
  for (const auto& text : cases) {
    try {
      PackageManifest::Parse(text, "server manifest");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const core::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find("server manifest"), std::string::npos) << e.what();
    }
  }
}

TEST(PackageManifestTest, MissingFileIsAnIoError) {
  testsupport::TempDir dir;
  EXPECT_THROW(PackageManifest::Load(dir / "Packages.manifest"), core::IoError);
}

}  // namespace
