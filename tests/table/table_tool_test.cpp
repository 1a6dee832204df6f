// ravelmoor-table end to end, and the strict whole-file reader behind dump and check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/files.h"
#include "table/table_file_dump.h"
#include "table/records/units_define.h"
#include "table_test_files.h"

namespace fs = std::filesystem;

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

struct ToolResult {
  // The tool's exit code, or -1 when it did not exit normally, for example when a signal ended it.
  int status;
  std::string output;  // stdout and stderr together
};

// Gives each test its own working directory, named after the process id and the test, so tests
// running in parallel do not touch each other's files. The tool runs as a separate process through
// the shell, and the tests see only its exit code, its output and the files it leaves.
class TableToolTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("table_tool_" + std::to_string(getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "in");
  }
  void TearDown() override { fs::remove_all(dir_); }

  ToolResult Run(const std::string& args) const {
    // RM_TABLE_TOOL expands to a string literal that joins its neighbours. Changing into the
    // directory first lets the arguments and the expected messages use short relative paths; args
    // reaches the shell unquoted, so it can hold several words.
    const std::string command = "cd '" + dir_.string() + "' && '" RM_TABLE_TOOL "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run the tool");
    std::string output;
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    // pclose waits for the shell and returns a wait status, not an exit code, so the code has to
    // be extracted from it.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
  }

  void Put(const std::string& name, const std::string& text) const { core::WriteFileAtomic(dir_ / name, text); }
  std::string Get(const std::string& name) const { return core::ReadFileText(dir_ / name); }

  fs::path dir_;
};

constexpr const char* kUnitsJson = R"([
  {"Id": 1, "Power10": 3, "Unit": "K"},
  {"Id": 2, "Power10": 6, "Unit": "M"}
])";
// In this raw string the JSON escape \\n means a backslash followed by "n", not a newline, and it
// has to survive build and dump in that form.
constexpr const char* kCommonJson = R"([{"RainbowTimeDropCD": [600, 1200], "AboutUsURL": "a\\nb", "CritValue": 0.1}])";
constexpr const char* kGodSkinJson = R"([{"Id": 4, "Name": "Ember \u00e9", "Param": [0.5, -2]}])";

// The four rows are two Units, one Common and one GodSkin. Comparing the two binaries catches
// losses that a comparison of parsed JSON could miss.
TEST_F(TableToolTest, BuildCheckDumpAndBuildAgainGiveTheSameBytes) {
  Put("in/Units.json", kUnitsJson);
  Put("in/Common.json", kCommonJson);
  Put("in/GodSkin.json", kGodSkinJson);

  const ToolResult build = Run("build -o a.bin in");
  ASSERT_EQ(build.status, 0) << build.output;
  EXPECT_THAT(build.output, HasSubstr("3 tables, 4 rows"));

  const ToolResult check = Run("check a.bin");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_THAT(check.output, HasSubstr("a.bin: ok"));
  EXPECT_THAT(check.output, HasSubstr("Units: 2 rows"));

  const ToolResult dumped = Run("dump a.bin -o out");
  ASSERT_EQ(dumped.status, 0) << dumped.output;
  EXPECT_EQ(ParseTableJson(Get("out/Units.json"), "Units"), ParseTableJson(kUnitsJson, "input"));
  EXPECT_EQ(ParseTableJson(Get("out/Common.json"), "Common"), ParseTableJson(kCommonJson, "input"));
  // No input was given for this table, yet the dump writes a file with an empty array. The second
  // build reads such files too and must still give identical bytes.
  EXPECT_EQ(ParseTableJson(Get("out/TowerCard.json"), "TowerCard"), TableJson::array());

  ASSERT_EQ(Run("build -o b.bin out").status, 0);
  EXPECT_EQ(core::ReadFileBytes(dir_ / "a.bin"), core::ReadFileBytes(dir_ / "b.bin"));

  const ToolResult all = Run("dump a.bin");
  ASSERT_EQ(all.status, 0);
  // Without an output directory the dump is one JSON object keyed by table name; with --table it
  // is that table's array alone.
  EXPECT_EQ(ParseTableJson(all.output, "stdout")["GodSkin"], ParseTableJson(kGodSkinJson, "input"));
  const ToolResult one = Run("dump a.bin --table Units");
  EXPECT_EQ(ParseTableJson(one.output, "stdout"), ParseTableJson(kUnitsJson, "input"));
}

TEST_F(TableToolTest, BadInputIsNamedAndLeavesTheOutputAsItWas) {
  const struct {
    const char* file;
    const char* text;
    const char* message;
  } cases[] = {
      {"in/Units.json", R"([{"Id": 1}, {"Id": 2, "Powr10": 6}])", R"(in/Units.json: row 2: unknown column "Powr10" of UnitsDefine)"},
      {"in/Units.json", R"([{"Id": 1, "Unit": 5}])", R"(in/Units.json: row 1: column "Unit": expected a string, got 5)"},
      {"in/Units.json", R"({"Id": 1})", "in/Units.json: expected an array of rows"},
      {"in/Units.json", R"([{"Id": 1] )", "in/Units.json is not valid JSON"},
      {"in/Towers.json", "[]", R"(in/Towers.json: no table named "Towers" (tables: Blessing, Buff, Bullet, Common, Effect, Monster, EnemyGroup, God, GodSkin,)"},
  };
  for (const auto& c : cases) {
    // Removes the previous case's bad file, which would otherwise be built as well and could be
    // the one reported.
    fs::remove_all(dir_ / "in");
    Put(c.file, c.text);
    // An existing output file shows that a failed build neither truncates nor replaces it.
    Put("out.bin", "old");
    const ToolResult result = Run("build -o out.bin in");
    EXPECT_EQ(result.status, 1) << c.text;
    EXPECT_THAT(result.output, HasSubstr(c.message));
    EXPECT_EQ(Get("out.bin"), "old");
  }
}

TEST_F(TableToolTest, CheckReportsHeaderFailures) {
  Put("in/Units.json", kUnitsJson);
  ASSERT_EQ(Run("build -o a.bin in/Units.json").status, 0);
  ASSERT_EQ(Run("build -o other.bin --build-id 0123 in/Units.json").status, 0);
  core::Bytes corrupt = core::ReadFileBytes(dir_ / "a.bin");
  // The last byte belongs to the body, so magic, version and build id still pass and the digest is
  // what fails.
  corrupt.back() ^= 0x20;
  core::WriteFileAtomic(dir_ / "corrupt.bin", corrupt);

  const ToolResult badDigest = Run("check corrupt.bin");
  EXPECT_EQ(badDigest.status, 1);
  EXPECT_THAT(badDigest.output, HasSubstr("corrupt.bin: header check BadDigest"));
  const ToolResult badId = Run("check other.bin");
  EXPECT_EQ(badId.status, 1);
  EXPECT_THAT(badId.output, HasSubstr("other.bin: header check BadBuildId"));
  EXPECT_EQ(Run("check other.bin --build-id 0123").status, 0);
  EXPECT_EQ(Run("check other.bin --any-build-id").status, 0);
  // The refusal has to quote the build id found in the file, as the option that would accept it.
  EXPECT_THAT(Run("dump other.bin").output, HasSubstr("--build-id 0123"));
}

// All three files build, and the faults appear only with --registry: "twice" repeats a Type, and
// "attack" holds text where a number is expected. The two rows of "good" share an UpgradeType and
// load as one tower line.
TEST_F(TableToolTest, RegistryCheckFailsOnWhatTheClientsLoadReports) {
  Put("good/Tower.json", R"([{"Type": 5, "UpgradeType": 1}, {"Type": 6, "UpgradeType": 1}])");
  Put("twice/Tower.json", R"([{"Type": 5}, {"Type": 5}])");
  Put("attack/TowerUpgrade.json", R"([{"Level": 1, "MLevel1": "12", "MLevel2": "twelve"}])");
  for (const char* name : {"good", "twice", "attack"}) {
    ASSERT_EQ(Run(std::string("build -o ") + name + ".bin " + name).status, 0) << name;
  }

  const ToolResult good = Run("check --registry good.bin");
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_THAT(good.output, HasSubstr("good.bin: the registry loads (1 tower line)"));
  const ToolResult twice = Run("check --registry twice.bin");
  EXPECT_EQ(twice.status, 1);
  EXPECT_THAT(twice.output, HasSubstr("twice.bin: the registry refuses the file: table Tower holds Type 5 more than once"));
  const ToolResult attack = Run("check --registry attack.bin");
  EXPECT_EQ(attack.status, 1);
  EXPECT_THAT(attack.output, HasSubstr("rawValue:twelve level:1 MLevel:2"));
  EXPECT_THAT(attack.output, HasSubstr("attack.bin: the registry load reported 1 error"));
  EXPECT_EQ(Run("check attack.bin").status, 0) << "the structure alone is sound";
}

// Status 2 sets a wrong command line apart from bad data, which gives 1. a.bin is never created
// here, so the results rest on the arguments alone.
TEST_F(TableToolTest, UsageErrorsExitWithTwo) {
  for (const char* args : {"", "frobnicate", "build in", "dump", "dump a.bin --table Nope", "check a.bin --bogus"}) {
    EXPECT_EQ(Run(args).status, 2) << args;
  }
  EXPECT_EQ(Run("--help").status, 0);
}

TEST(TableFileDump, RejectsWhatTheClientWouldMisreadAndNamesTheRow) {
  TableWriter unknownTable;
  unknownTable.WriteTag(1, TableWireType::TableRow);
  // A byte count of zero makes the row empty, so the table number is the only thing wrong.
  unknownTable.WriteInt32(0);
  const core::Bytes unknownTableFile = FileOf(unknownTable);
  // The header has the same size in both files of this test, since the build id is the same and
  // the digest is always 32 hex digits. That allows the value to be reused below.
  const std::size_t header = unknownTableFile.size() - unknownTable.Body().size();  // offsets count from the file start
  EXPECT_THAT([&] { TableFileDump::Read(unknownTableFile, std::nullopt); },
              ThrowsMessage<TableFormatError>("Unknown field 1 with wire type 10 at offset " + std::to_string(header)));

  TableWriter unknownColumn;
  WriteRow(unknownColumn, 43, UnitsDefine{.Id = 1, .Power10 = 2, .Unit = "x"});
  // Offset of the second row's tag: the header plus everything written for the first row.
  const std::size_t secondRow = header + unknownColumn.Body().size();
  unknownColumn.WriteTag(43, TableWireType::TableRow);
  const std::size_t mark = unknownColumn.BeginBlock();
  unknownColumn.WriteTag(2, TableWireType::Int32);  // Unit is a string
  unknownColumn.WriteInt32(5);
  unknownColumn.EndBlock(mark);
  EXPECT_THAT([&] { TableFileDump::Read(FileOf(unknownColumn), std::nullopt); },
              ThrowsMessage<TableFormatError>(HasSubstr("table Units row 2 at offset " + std::to_string(secondRow) +
                                                        ": Unknown field 2 with wire type 1")));
}

}  // namespace
