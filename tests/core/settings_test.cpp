/*
 * Checks a key-value store that is filled from JSON files and from Set, and that environment
 * variables override at lookup. Values come back as text whatever their JSON type, and a key
 * without a value gives nullopt. The fixture rewrites one settings file per load, so tests can
 * layer loads on the same object. The last test shares the global instance between threads and has
 * to remove its key again.
 */
#include "core/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "core/files.h"

namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name has no test part, so tests in one process reuse this folder one after another.
    // TearDown empties it in between.
    folder_ = fs::temp_directory_path() / ("rm_core_settings_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Replaces the same settings.json on each call, so a path returned earlier then leads to the new
  // content.
  fs::path Write(std::string_view content) {
    const auto path = folder_ / "settings.json";
    core::WriteFileAtomic(path, content);
    return path;
  }

  fs::path folder_;
};

TEST_F(SettingsTest, LoadsStringsNumbersAndBooleansAsText) {
  core::Settings settings;
  // Numbers keep their written form, so 8443 gains no decimals, and null counts as not set.
  settings.Load(Write(R"({"api_url": "https://x", "port": 8443, "ratio": 0.5, "debug": true,
                           "unset": null})"));
  EXPECT_EQ(settings.Get("api_url"), "https://x");
  EXPECT_EQ(settings.Get("port"), "8443");
  EXPECT_EQ(settings.Get("ratio"), "0.5");
  EXPECT_EQ(settings.Get("debug"), "true");
  EXPECT_EQ(settings.Get("unset"), std::nullopt);
  EXPECT_EQ(settings.GetOr("missing", "fallback"), "fallback");

  settings.Load(Write(R"({"port": "9000"})"));  // later loads win, other keys stay
  EXPECT_EQ(settings.Get("port"), "9000");
  EXPECT_EQ(settings.Get("api_url"), "https://x");
}

TEST_F(SettingsTest, MissingFileIsEmptyAndBadFilesNameTheFileNotTheContent) {
  core::Settings settings;
  settings.Load(folder_ / "absent.json");
  EXPECT_EQ(settings.Get("hash_salt"), std::nullopt);

  // The inputs fail at different depths: broken syntax, an array at the top level, and an object
  // where a plain value belongs. Each carries the salt, so a message that quotes its input would
  // be caught.
  for (const char* content : {R"({"hash_salt": "s3cr3t-salt" oops})", R"(["s3cr3t-salt"])",
                              R"({"hash_salt": {"v": "s3cr3t-salt"}})"}) {
    const auto path = Write(content);
    try {
      settings.Load(path);
      ADD_FAILURE() << "no error for " << content;
    } catch (const core::FormatError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
    }
  }
  EXPECT_EQ(settings.Get("hash_salt"), std::nullopt);  // a failed load changes nothing
}

TEST_F(SettingsTest, EnvironmentOverridesFileAndSetValues) {
  EXPECT_EQ(core::Settings::EnvironmentName("ca_file"), "RAVELMOOR_CA_FILE");
  // Letters become upper case, and the dot and the dash both turn into underscores.
  EXPECT_EQ(core::Settings::EnvironmentName("Api.Url-2"), "RAVELMOOR_API_URL_2");

  core::Settings settings;
  settings.Set("core_test_key", "from set");
  EXPECT_EQ(settings.Get("core_test_key"), "from set");
  ::setenv("RAVELMOOR_CORE_TEST_KEY", "", 1);
  // A variable that is set but empty still overrides. Only an unset one lets the stored value
  // through.
  EXPECT_EQ(settings.Get("core_test_key"), "");
  ::setenv("RAVELMOOR_CORE_TEST_KEY", "from env", 1);
  EXPECT_EQ(settings.Get("core_test_key"), "from env");
  ::unsetenv("RAVELMOOR_CORE_TEST_KEY");
  // The variable is gone by now. Otherwise it would still answer the Get below after the stored
  // value was removed.
  settings.Remove("core_test_key");
  EXPECT_EQ(settings.Get("core_test_key"), std::nullopt);
}

TEST_F(SettingsTest, ConcurrentReadsAndWrites) {
  core::Settings& settings = core::Settings::Global();
  // The key must exist before the readers start, because they count a missing value as an error.
  settings.Set("core_race", "0");
  std::atomic<bool> bad{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        // Every value written is a non-empty number, so an empty or absent result means a reader
        // saw a half-done update. Readers just set the flag, and the main thread does the check
        // after joining them.
        const auto value = settings.Get("core_race");
        if (!value || value->empty()) bad = true;
      }
    });
  }
  for (int i = 0; i < 2000; ++i) settings.Set("core_race", std::to_string(i));
  for (auto& t : readers) t.join();
  EXPECT_FALSE(bad);
  settings.Remove("core_race");
}

}  // namespace
