/*
 * Pins down how logical paths turn into hashed names and package names, and how the service
 * addresses are derived from settings. HashPath hashes the path together with the salt, and
 * ResolvePackage builds on it by hashing the first digit of the result. Client and bundle must
 * agree on these values, so a change here would make existing bundles unreadable. The hashing
 * tests set their own salt through SaltScope, since it is global state.
 */
#include "package/package_config.h"

#include <gtest/gtest.h>

#include "package/package_loader.h"
#include "package_fixtures.h"

namespace {

using Halvern::PackageConfig;
using testsupport::SaltScope;

TEST(PackageConfigTest, HashPathIsSaltedSha1InBothForms) {
  SaltScope salt(testsupport::kTestSalt);
  // sha1("Config.bin" followed by the salt), computed outside the code under test.
  EXPECT_EQ(PackageConfig::HashPath("Config.bin", false), "0329e71dca59870563782c3015a07ae68c1bae53");
  // The split form puts a slash after the first digit and another after the next two: 0, 32, then
  // the remaining 37 digits.
  EXPECT_EQ(PackageConfig::HashPath("Config.bin", true), "0/32/9e71dca59870563782c3015a07ae68c1bae53");
  EXPECT_EQ(PackageConfig::HashPath("Lua/main.lua", true), "3/56/f094bb7f3669b3ee936b923c39a9301b121ad");
}

TEST(PackageConfigTest, HashPathShapeHoldsForAnyPath) {
  SaltScope salt(testsupport::kTestSalt);
  // Includes an empty path and one with UTF-8 bytes outside ASCII; the shape of the hash must not
  // depend on the input.
  for (const std::string path : {"", "a", "Locales/en.json", "Lua/Shared/zorv/sentry.lua", "\xe4\xb8\xad/\xe6\x96\x87.txt"}) {
    const std::string plain = PackageConfig::HashPath(path, false);
    const std::string split = PackageConfig::HashPath(path, true);
    ASSERT_EQ(plain.size(), 40u) << path;
    EXPECT_EQ(plain.find_first_not_of("0123456789abcdef"), std::string::npos) << path;
    // Forty digits plus two slashes, at positions 1 and 4. Taking the slashes out again must give
    // the plain form.
    ASSERT_EQ(split.size(), 42u) << path;
    EXPECT_EQ(split[1], '/');
    EXPECT_EQ(split[4], '/');
    EXPECT_EQ(split.substr(0, 1) + split.substr(2, 2) + split.substr(5), plain) << path;
  }
}

TEST(PackageConfigTest, BackslashAndSlashNameTheSameFile) {
  SaltScope salt(testsupport::kTestSalt);
  EXPECT_EQ(PackageConfig::HashPath("Lua\\zorv\\sentry.lua", true), PackageConfig::HashPath("Lua/zorv/sentry.lua", true));
  EXPECT_EQ(PackageConfig::HashPath("Lua\\main.lua", false), PackageConfig::HashPath("Lua/main.lua", false));
  EXPECT_EQ(Halvern::PackageLoader::ResolvePackage("Lua\\main.lua"), Halvern::PackageLoader::ResolvePackage("Lua/main.lua"));
  // Separators are normalised but letter case is not, so a path has to be requested with the case
  // it was packed under.
  EXPECT_NE(PackageConfig::HashPath("Lua/main.lua", false), PackageConfig::HashPath("lua/main.lua", false));
}

TEST(PackageConfigTest, ResolvePackageHashesTheFirstDigitOfThePathHash) {
  SaltScope salt(testsupport::kTestSalt);
  // "Config.bin" hashes to a split hash starting with '0', so it lives in the package of "0".
  EXPECT_EQ(Halvern::PackageLoader::ResolvePackage("Config.bin"), PackageConfig::HashPath("0", false));
  // The split hash of Lua/main.lua begins with 3, as pinned in the first test, so the package name
  // is the hash of "3".
  EXPECT_EQ(Halvern::PackageLoader::ResolvePackage("Lua/main.lua"), PackageConfig::HashPath("3", false));
}

TEST(PackageConfigTest, EmptySaltLeavesPathsUnhashed) {
  SaltScope salt("");
  EXPECT_EQ(PackageConfig::HashPath("Lua\\main.lua", true), "Lua\\main.lua");
  EXPECT_EQ(PackageConfig::HashPath("Config.bin", false), "Config.bin");
  // With no hashing the first character of the path itself is used, and it is not hashed either.
  EXPECT_EQ(Halvern::PackageLoader::ResolvePackage("Config.bin"), "C");
}

TEST(PackageConfigTest, AddressesComeFromSettings) {
  core::Settings settings;
  settings.Set("api_url", "https://api.example.test");
  // The trailing slash is deliberate input: the address built from it must still have a single
  // slash before Ravelmoor.
  settings.Set("content_url", "https://cdn.example.test/");
  ::unsetenv("RAVELMOOR_API_URL");
  ::unsetenv("RAVELMOOR_CONTENT_URL");
  // The two environment variables are unset first so that values from the surrounding shell cannot
  // take the place of these settings.
  PackageConfig::ApplySettings(settings, "PellaniHW");
  EXPECT_EQ(PackageConfig::ApiURL, "https://api.example.test");
  EXPECT_EQ(PackageConfig::UpdateURL, "https://cdn.example.test/Ravelmoor/Update/PellaniHW/0.24.7");

  // Applying settings without addresses must empty the earlier ones, not leave them in force.
  PackageConfig::ApplySettings(core::Settings(), "PellaniHW");
  EXPECT_EQ(PackageConfig::ApiURL, "");
  EXPECT_EQ(PackageConfig::UpdateURL, "");
}

}  // namespace
