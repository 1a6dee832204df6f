// ravelmoor-pack as a user runs it: exit status and messages.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "core/files.h"
#include "package_fixtures.h"

namespace {

// status is the tool's exit code, or -1 if the pipe could not be opened or the process did not
// exit normally. output holds standard output and standard error together, in the order they were
// written to the pipe.
struct ToolRun {
  int status;
  std::string output;
};

// Runs the tool without the salt's environment variable, or with the assignment given.
ToolRun Pack(const std::string& arguments, const std::string& environment = "") {
  // Removing the variable first keeps a salt from the developer's own shell from satisfying a test
  // that expects none. The arguments pass through the shell unquoted, so paths must not contain
  // spaces and a literal backslash has to be doubled.
  const std::string command =
      "env -u RAVELMOOR_HASH_SALT " + environment + " " RM_BINARY_DIR "/bin/ravelmoor-pack " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "popen failed"};
  std::string output;
  std::array<char, 4096> buffer;
  while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), got);
  // The output has been read to its end by now. Closing the pipe earlier could stop the tool on a
  // write and change the status under test.
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Provides three logical files: two from the content folder, and Config.bin, which lies outside it
// and is passed as a LOGICAL=FILE argument. That is where the counts of 3 below come from.
class PackToolTest : public ::testing::Test {
 protected:
  PackToolTest() {
    testsupport::WriteFile(dir_ / "settings.json", R"({"hash_salt":"Zx81Qw72Er63Ty54Ui45","content_url":"https://cdn.test"})");
    testsupport::WriteFile(dir_ / "content/Locales/en.json", R"({"Hello":"Hello"})");
    testsupport::WriteFile(dir_ / "content/Lua/main.lua", "return {}\n");
    testsupport::WriteFile(dir_ / "Config.bin", "tables");
  }
  std::string Settings() const { return "--settings " + (dir_ / "settings.json").string(); }
  std::string Sources() const { return (dir_ / "content").string() + " Config.bin=" + (dir_ / "Config.bin").string(); }

  testsupport::TempDir dir_;
};

TEST_F(PackToolTest, BuildThenVerifyAgainstTheSources) {
  const std::string out = (dir_ / "bundle").string();
  const ToolRun build = Pack("build " + Settings() + " --version 0.24.9 " + out + " " + Sources());
  ASSERT_EQ(build.status, 0) << build.output;
  EXPECT_NE(build.output.find("packed 3 files"), std::string::npos) << build.output;
  EXPECT_EQ(build.output.find("Zx81Qw72Er63Ty54Ui45"), std::string::npos) << "salt printed";
  const std::string manifest = core::ReadFileText(dir_ / "bundle/Packages.manifest");
  EXPECT_NE(manifest.find("\"Version\": \"0.24.9\""), std::string::npos) << manifest;
  // The address ends in 0.24.7 although the content is built as 0.24.9, so the --version option
  // does not affect the update address.
  EXPECT_NE(manifest.find("https://cdn.test/Ravelmoor/Update/PellaniHW/0.24.7"), std::string::npos) << manifest;

  const ToolRun verify = Pack("verify " + Settings() + " " + out + " " + Sources());
  EXPECT_EQ(verify.status, 0) << verify.output;
  EXPECT_NE(verify.output.find("3 logical files identical"), std::string::npos) << verify.output;

  // Only the source changes and the bundle stays as built, so verify must compare contents and not
  // just the list of names.
  testsupport::WriteFile(dir_ / "Config.bin", "changed tables");
  const ToolRun stale = Pack("verify " + Settings() + " " + out + " " + Sources());
  EXPECT_EQ(stale.status, 1) << stale.output;
  EXPECT_NE(stale.output.find("Config.bin differs from its source"), std::string::npos) << stale.output;
}

// In these cases status 2 means the command line itself is wrong (command, option or version
// format), while status 1 means the settings, sources or bundle were refused.
TEST_F(PackToolTest, ErrorsAreClear) {
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  const std::string out = (dir_ / "bundle").string();
  testsupport::WriteFile(dir_ / "empty.json", "{}");
  testsupport::WriteFile(dir_ / "short.json", R"({"hash_salt": "Zx81Qw72"})");
  // Twenty characters with a hyphen at the end: the length is right, so only the check for letters
  // and digits can refuse it.
  testsupport::WriteFile(dir_ / "odd.json", R"({"hash_salt": "Zx81Qw72Er63Ty54Ui4-"})");
  testsupport::WriteFile(dir_ / "twice.json", R"({"hash_salt": "Zx81Qw72Er63Ty54Ui45", "hash_salt": "Zx81Qw72Er63Ty54Ui46"})");
  testsupport::WriteFile(dir_ / "broken.json", "{\n  \"hash_salt\": \"Zx81Qw72Er63Ty54Ui45\"\n  \"content_url\": 1\n}");
  std::filesystem::create_directories(dir_ / "linked");
  testsupport::WriteFile(dir_ / "linked/a.txt", "a");
  // The target is never created, so the link dangles. Packing must name it instead of silently
  // leaving the file out.
  std::filesystem::create_symlink(dir_ / "gone.txt", dir_ / "linked/b.txt");
  const auto withSettings = [&](const char* file) { return "build --settings " + (dir_ / file).string() + " " + out + " " + Sources(); };
  // Messages are matched as substrings. In the duplicate path case the shell reduces the doubled
  // backslash to one, and Lua\main.lua then normalises to the Lua/main.lua the content folder
  // already supplies.
  const Case cases[] = {
      {"build " + out + " " + Sources(), 1, "no hash salt given: \"hash_salt\" in the settings (--settings FILE) or RAVELMOOR_HASH_SALT"},
      {withSettings("empty.json"), 1, "no hash salt given"},
      {"verify " + out, 1, "no hash salt given"},
      {withSettings("short.json"), 1, "the hash salt must be 20 ASCII letters and digits (the one given has 8 characters)"},
      {withSettings("odd.json"), 1, "has 20 characters, not all letters and digits"},
      {withSettings("twice.json"), 1, "gives \"hash_salt\" more than once"},
      {withSettings("broken.json"), 1, "is not valid JSON (at line 3, column 15)"},
      {"build " + Settings() + " " + out + " " + (dir_ / "linked").string(), 1, "linked/b.txt is a link to nothing"},
      {"build " + Settings() + " " + out + " " + Sources() + " Lua\\\\main.lua=" + (dir_ / "Config.bin").string(), 1,
       "duplicate logical path \"Lua/main.lua\""},
      {"build " + Settings() + " --version 1.x " + out + " " + Sources(), 2, "not a dotted version"},
      {"build " + Settings() + " " + out + " " + (dir_ / "none").string(), 1, "does not exist"},
      {"verify " + Settings() + " " + (dir_ / "none").string(), 1, "Packages.manifest"},
      {"pack", 2, "unknown command"},
      {"build --bogus x", 2, "unknown option --bogus"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Pack(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
  }
  // An assignment with nothing after the equals sign sets the variable to an empty value, which
  // has its own message, distinct from the one for no salt at all.
  const ToolRun empty = Pack("build " + out + " " + Sources(), "RAVELMOOR_HASH_SALT=");
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.output.find("RAVELMOOR_HASH_SALT is set but empty"), std::string::npos) << empty.output;
  // The failing builds above share this output folder, so one check at the end shows that none of
  // them left a manifest behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "bundle/Packages.manifest"));
}

}  // namespace
