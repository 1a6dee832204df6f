/*
 * Checks that player settings survive in a JSON file and that damaged files, failed writes and
 * unsuitable values do no harm to what is stored. Each test points the persistent folder at a
 * temporary directory, changes values through the static PlayerSettings calls, and then rereads
 * the file or inspects it directly. The settings keep their values in memory between calls, so a
 * test that wants to see the file's content must go through Reread first.
 */
#include "platform/engine/player_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/errors.h"
#include "core/files.h"
#include "platform/engine/console.h"
#include "platform/engine/paths.h"
#include "temp_dir.h"

namespace engine::testing {
namespace {

using testsupport::TempDir;

namespace fs = std::filesystem;

class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Paths::SetPersistentFolder(dir_.Str()); }
  void TearDown() override { Paths::SetPersistentFolder(""); }

  // Switching the folder away and back makes the settings read the file again.
  void Reread() {
    Paths::SetPersistentFolder(elsewhere_.Str());
    // The answer is not used. The lookup makes the settings load from the other folder, so that
    // switching back counts as a change.
    PlayerSettings::HasKey("x");
    Paths::SetPersistentFolder(dir_.Str());
  }
  fs::path File() const { return dir_.Path() / "player_settings.json"; }

  TempDir dir_;
  TempDir elsewhere_;
  ConsoleCapture console_;
};

TEST_F(PlayerSettingsTest, ValuesPersistAcrossReloadsWithTheirKinds) {
  PlayerSettings::SetString("Language", "French");
  PlayerSettings::SetInt("Volume", 7);
  PlayerSettings::SetFloat("Speed", 1.5f);
  PlayerSettings::SetString("Gone", "x");
  PlayerSettings::DeleteKey("Gone");
  EXPECT_EQ(PlayerSettings::FilePath(), File().string());

  Reread();
  EXPECT_EQ(PlayerSettings::GetString("Language"), "French");
  EXPECT_EQ(PlayerSettings::GetInt("Volume"), 7);
  EXPECT_EQ(PlayerSettings::GetFloat("Speed"), 1.5f);
  EXPECT_EQ(PlayerSettings::GetFloat("Volume"), 7.0f);       // integers read as floats
  EXPECT_EQ(PlayerSettings::GetInt("Language", -1), -1);     // wrong kind: fallback
  EXPECT_EQ(PlayerSettings::GetString("Volume", "none"), "none");
  EXPECT_FALSE(PlayerSettings::HasKey("Gone"));
  EXPECT_EQ(PlayerSettings::GetString("Missing", "fallback"), "fallback");

  // Only the settings file is left: the write went through a temporary file and a rename.
  std::size_t files = 0;
  for (auto& entry : fs::directory_iterator(dir_.Path())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "player_settings.json");
  }
  EXPECT_EQ(files, 1u);

  PlayerSettings::DeleteAll();
  Reread();
  // The key was in the file before, so its absence after a reread shows that DeleteAll reached the
  // disk.
  EXPECT_FALSE(PlayerSettings::HasKey("Language"));
}

TEST_F(PlayerSettingsTest, HandEditedFileKeepsForeignEntriesAndClampsBigIntegers) {
  // Both numbers lie outside the int range: 99999999999 is read as 2147483647, and its negative as
  // the lowest int.
  core::WriteFileAtomic(File(), std::string(R"({"List":[1,2],"Big":99999999999,"Low":-99999999999})"));
  Reread();
  EXPECT_EQ(PlayerSettings::GetInt("Big"), 2147483647);
  EXPECT_EQ(PlayerSettings::GetInt("Low"), -2147483647 - 1);
  PlayerSettings::SetInt("Volume", 3);
  auto saved = nlohmann::json::parse(core::ReadFileText(File()));
  // Setting one value rewrites the file, so entries the settings have no getter for must be
  // carried over.
  EXPECT_EQ(saved["List"], nlohmann::json::parse("[1,2]"));
  EXPECT_EQ(saved["Volume"], 3);
}

TEST_F(PlayerSettingsTest, UnreadableFileIsSetAsideNotOverwritten) {
  // The first text is cut off; the second is valid JSON but not an object. Both count as
  // unreadable.
  for (const char* bad : {"{\"Language\": ", "[1, 2, 3]"}) {
    core::WriteFileAtomic(File(), std::string(bad));
    Reread();
    EXPECT_FALSE(PlayerSettings::HasKey("Language"));
    // In the second round a .bad file already exists and must give way to the newer one.
    EXPECT_EQ(core::ReadFileText(dir_.Path() / "player_settings.json.bad"), bad);
    PlayerSettings::SetString("Language", "German");
    EXPECT_EQ(nlohmann::json::parse(core::ReadFileText(File()))["Language"], "German");
  }
  EXPECT_EQ(console_.Count("is unreadable"), 2u);
}

TEST_F(PlayerSettingsTest, FailedWriteKeepsTheValueAndSaveReportsIt) {
  // The temporary stream closes at the end of this statement. A plain file in the path then makes
  // it impossible to create the folder below it.
  std::ofstream(dir_.Path() / "blocker") << "a file where a folder should be";
  Paths::SetPersistentFolder((dir_.Path() / "blocker" / "persistent").string());
  // A setter does not throw when the write fails: it logs and keeps the value in memory. Only the
  // explicit Save raises the error.
  PlayerSettings::SetString("Language", "Spanish");
  EXPECT_EQ(console_.Count("Player settings could not be saved"), 1u);
  EXPECT_EQ(PlayerSettings::GetString("Language"), "Spanish");
  EXPECT_THROW(PlayerSettings::Save(), core::IoError);
}

TEST_F(PlayerSettingsTest, RefusesValuesJsonCannotHold) {
  // JSON text must be UTF-8: 0xff never occurs in it, and 0xc3 needs a following byte. JSON has no
  // NaN either.
  EXPECT_THROW(PlayerSettings::SetString("Name", "\xff\xfe"), std::invalid_argument);
  EXPECT_THROW(PlayerSettings::SetString("\xc3", "x"), std::invalid_argument);
  EXPECT_THROW(PlayerSettings::SetFloat("Speed", std::nanf("")), std::invalid_argument);
  // A refused value must not linger in memory, or it would spoil every later write of the file.
  PlayerSettings::SetString("Name", "ok");  // later writes still work
  Reread();
  EXPECT_EQ(PlayerSettings::GetString("Name"), "ok");
}

}  // namespace
}  // namespace engine::testing
