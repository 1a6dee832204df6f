// The script host: loader search order and chunk names, data files, resets and error reports.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files.h"
#include "script/lua_raw_loader.h"
#include "script_fixture.h"

namespace scripttest {
namespace {

using LuaManagerTest = ScriptTest;

TEST_F(LuaManagerTest, ModulesAreSearchedAlongThePathsInOrder) {
  auto loader = InstallLoader({{"Lua/Shared/a/b.lua", "return debug.getinfo(1, 'S').source"},
                               {"Lua/x/y.lua", "return 'main'"},
                               {"Lua/Shared/x/y.lua", "return 'shared'"}});
  // The chunk name is the path below the search path, not the full one: a file found at
  // Lua/Shared/a/b.lua is called "@a/b.lua".
  EXPECT_EQ(Run("return require('a.b')").ToText(), "@a/b.lua");
  EXPECT_EQ(loader->asked, (std::vector<std::string>{"Lua/a/b.lua", "Lua/Shared/a/b.lua"}));
  loader->asked.clear();
  // Both folders hold x/y.lua; the hit in "Lua" ends the search, so "Lua/Shared" is not asked.
  EXPECT_EQ(Run("return require('x.y')").ToText(), "main");
  EXPECT_EQ(loader->asked, (std::vector<std::string>{"Lua/x/y.lua"}));
  const std::string error = manager_.LuaEnv().DoString("local ok, e = pcall(require, 'no.such') return e").at(0).ToText();
  EXPECT_NE(error.find("no file no/such.lua in 'Lua', 'Lua/Shared'"), std::string::npos) << error;
}

TEST_F(LuaManagerTest, LoadFileKeepsTheNameAndNeedsALoader) {
  // The fixture's reset left no loader, and the result is then empty instead of an error.
  EXPECT_FALSE(manager_.LoadFile("config.v1.json").has_value());
  auto loader = InstallLoader({{"Lua/Shared/config.v1.json", "{}"}});
  // The dots in a data file name are kept, whereas require turns those of a module name into
  // folders.
  EXPECT_EQ(manager_.LoadFile("config.v1.json"), core::ToBytes("{}"));
  EXPECT_EQ(loader->asked, (std::vector<std::string>{"Lua/config.v1.json", "Lua/Shared/config.v1.json"}));
  EXPECT_EQ(Run("return Halvern.LuaManager.Instance:LoadFile('config.v1.json')").ToText(), "{}");

  // A reset drops the loaders and clears Ready, so the same loader has to be added again before
  // files are found.
  manager_.Reset();
  EXPECT_FALSE(manager_.LoadFile("config.v1.json").has_value());
  EXPECT_FALSE(manager_.Ready);
  manager_.AddLoader(loader);
  EXPECT_TRUE(manager_.LoadFile("config.v1.json").has_value());
}

TEST_F(LuaManagerTest, ResetLeavesOldHandlesInert) {
  auto require = manager_.Require();
  auto table = Run("return { 1 }").As<engine::lua::ScriptTable>();
  manager_.Reset();
  EXPECT_FALSE(require.Alive());
  // Handles into the old VM stay usable without throwing: the call does nothing and the length
  // reads 0. Two warnings are logged for it.
  EXPECT_NO_THROW(require.Call("anything"));
  EXPECT_EQ(table.Length(), 0u);
  EXPECT_EQ(log_->Count(Halvern::LogLevel::Warn), 2u);
  EXPECT_EQ(manager_.RunningRoutineCount(), 1u);  // the tick routine, started again
}

TEST_F(LuaManagerTest, ResetIsRefusedWhileAScriptRuns) {
  // The script asks to tear down the very VM it is running in. The refusal reaches it as a Lua
  // error that pcall can catch, and the VM goes on working afterwards.
  const std::string error = Run("local ok, e = pcall(function() Halvern.LuaManager.Instance:Reset() end) return e").ToText();
  EXPECT_NE(error.find("cannot run while a script is running"), std::string::npos) << error;
  EXPECT_EQ(Run("return 1 + 1").ToText(), "2");
}

TEST_F(LuaManagerTest, CaptureExceptionReportsThroughTheSentryModuleOrTheLog) {
  // Without a loader the reporting module cannot be found, so the report falls back to the log and
  // names that module.
  manager_.CaptureException("ParseError", "bad number");
  EXPECT_EQ(log_->Count(Halvern::LogLevel::Error), 1u);
  EXPECT_NE(log_->lines.back().second.find("zorv.sentry"), std::string::npos);

  InstallLoader({{"Lua/Shared/zorv/sentry.lua",
                  "local M = {} function M.raw_exception(t, m) reported = t .. ': ' .. m end return M"}});
  manager_.CaptureException("ParseError", "bad number");
  EXPECT_EQ(Run("return reported").ToText(), "ParseError: bad number");
  // Still 1 from the first report: the second went to the module and not to the log.
  EXPECT_EQ(log_->Count(Halvern::LogLevel::Error), 1u);
}

TEST_F(LuaManagerTest, RawLoaderReadsLooseFiles) {
  const std::string root = std::string(RM_BINARY_DIR) + "/script_raw_loader";
  std::filesystem::create_directories(root + "/Lua/Shared/m");
  core::WriteFileAtomic(root + "/Lua/Shared/m/n.lua", std::string_view("return 42"));
  auto loader = std::make_shared<Halvern::LuaRawLoader>();
  loader->AddSearchPath(root + "/Lua");
  loader->AddSearchPath(root + "/Lua/Shared");
  manager_.AddLoader(loader);
  // There is no Lua/m/n.lua, so the module is found through the second search path.
  EXPECT_EQ(Run("return require('m.n')").ToText(), "42");
  EXPECT_FALSE(loader->LoadFile(root + "/Lua").has_value());  // a folder is no file
}

}  // namespace
}  // namespace scripttest
