// ravelmoor-pack as a user runs it: exit status and messages.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "core/files.h"
#include "package_fixtures.h"

namespace {

struct ToolRun {
  int status;
  std::string output;
};

ToolRun Pack(const std::string& arguments) {
  const std::string command = "env -u RAVELMOOR_HASH_SALT " RM_BINARY_DIR "/bin/ravelmoor-pack " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "popen failed"};
  std::string output;
  std::array<char, 4096> buffer;
  while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), got);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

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
  EXPECT_NE(manifest.find("https://cdn.test/Ravelmoor/Update/PellaniHW/0.24.7"), std::string::npos) << manifest;

  const ToolRun verify = Pack("verify " + Settings() + " " + out + " " + Sources());
  EXPECT_EQ(verify.status, 0) << verify.output;
  EXPECT_NE(verify.output.find("3 logical files identical"), std::string::npos) << verify.output;

  testsupport::WriteFile(dir_ / "Config.bin", "changed tables");
  const ToolRun stale = Pack("verify " + Settings() + " " + out + " " + Sources());
  EXPECT_EQ(stale.status, 1) << stale.output;
  EXPECT_NE(stale.output.find("Config.bin differs from its source"), std::string::npos) << stale.output;
}

TEST_F(PackToolTest, ErrorsAreClear) {
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  const std::string out = (dir_ / "bundle").string();
  testsupport::WriteFile(dir_ / "empty.json", "{}");
  const Case cases[] = {
      {"build " + out + " " + Sources(), 1, "hash_salt setting is empty"},
      {"build --settings " + (dir_ / "empty.json").string() + " " + out + " " + Sources(), 1, "hash_salt setting is empty"},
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
  EXPECT_FALSE(std::filesystem::exists(dir_ / "bundle/Packages.manifest"));
}

}  // namespace
