// `ravelmoor script` and `ravelmoor api`.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/files.h"
#include "script/script_runner.h"
#include "script_fixture.h"

namespace scripttest {
namespace {

class ScriptRunnerTest : public ScriptTest {
 protected:
  // The folder is kept between tests and runs; create_directories accepts an existing one, and
  // Write replaces files by name.
  ScriptRunnerTest() { std::filesystem::create_directories(folder_ + "/lib"); }

  // Returns the path in the form RunScriptFile takes as its first argument. A subfolder in name
  // has to exist already, as lib does.
  std::string Write(const std::string& name, std::string_view text) {
    const std::string path = folder_ + "/" + name;
    core::WriteFileAtomic(path, text);
    return path;
  }

  std::string folder_ = std::string(RM_BINARY_DIR) + "/script_runner_test";
};

TEST_F(ScriptRunnerTest, AFileRunsWithItsArgumentsModulesAndFrames) {
  Write("lib/helper.lua", "return { twice = function(x) return x * 2 end }");
  const std::string file = Write("ok.lua", R"(
    local first, second = ...
    assert(arg[0]:match('ok%.lua$') and arg[1] == first and second == 'b', 'arguments')
    assert(require('lib.helper').twice(21) == 42, 'module next to the file')
    local frames = Engine.App.FrameCount
    Engine.App.Frame(0.5)
    Engine.App.Frame(0.5)
    assert(Engine.App.FrameCount == frames + 2, 'frames')
    Halvern.Log.Info('script ran with', first)
  )");
  std::ostringstream error;
  // The first entry of args is the script itself, seen as arg[0]; the others reach it both through
  // arg and as the chunk's varargs. A failed assert in the script would give status 1 and put its
  // message in error.
  EXPECT_EQ(Halvern::RunScriptFile({.args = {file, "a", "b"}}, error), 0) << error.str();
  EXPECT_TRUE(error.str().empty());
  ASSERT_FALSE(log_->lines.empty());
  // Drops the 24 characters that precede the message in a log line; substr would throw on a line
  // shorter than that.
  EXPECT_EQ(log_->lines.back().second.substr(24), "script ran with a");
}

TEST_F(ScriptRunnerTest, AnErrorExitsWithOneAndATraceback) {
  const std::string file = Write("bad.lua", "local function fail() error('it broke') end\nfail()\n");
  std::ostringstream error;
  EXPECT_EQ(Halvern::RunScriptFile({.args = {file}}, error), 1);
  EXPECT_NE(error.str().find("bad.lua:1: it broke"), std::string::npos) << error.str();
  EXPECT_NE(error.str().find("stack traceback"), std::string::npos) << error.str();

  std::ostringstream missing;
  EXPECT_EQ(Halvern::RunScriptFile({.args = {folder_ + "/none.lua"}}, missing), 1);
  EXPECT_NE(missing.str().find("none.lua"), std::string::npos);
  std::ostringstream usage;
  // Giving no file is a usage error with status 2, kept apart from the 1 for a script that fails
  // or cannot be found.
  EXPECT_EQ(Halvern::RunScriptFile({}, usage), 2);
}

// The update hub is a process-wide instance, so the script removes its handler at the end; left in
// place, it would be called again by frames of later runs and tests.
TEST_F(ScriptRunnerTest, AnErrorCaughtByNativeCodeFailsTheRunUnlessLenient) {
  // The handler's error is caught by the event's native raise and only logged.
  const std::string file = Write("handler.lua", R"(
    local hub = Halvern.UpdateManager.Instance
    local function tick() error('tick failed') end
    hub.OnUpdate:Add(tick)
    Engine.App.Frame(0.1)
    hub.OnUpdate:Remove(tick)
  )");
  std::ostringstream strict;
  // The script itself reaches its end, because Frame returns normally. The status of 1 comes from
  // the errors counted during the run.
  EXPECT_EQ(Halvern::RunScriptFile({.args = {file}}, strict), 1);
  EXPECT_NE(strict.str().find("1 script error was raised during the run"), std::string::npos) << strict.str();
  EXPECT_NE(strict.str().find("handler.lua:3: tick failed"), std::string::npos) << strict.str();
  std::ostringstream lenient;
  // The same file raises the same error again, but a lenient run does not let it change the
  // status.
  EXPECT_EQ(Halvern::RunScriptFile({.args = {file}, .lenient = true}, lenient), 0) << lenient.str();
}

TEST_F(ScriptRunnerTest, TryGetComponentFindsByObjectOrComponentAndGivesNilOtherwise) {
  // The checks are made in Lua, so a mismatch shows up as status 1 with the assert's text. The
  // last one asks for a component type the object does not have and expects nil, not an error.
  const std::string file = Write("components.lua", R"(
    local object = Engine.SceneObject('holder')
    local behaviour = object:AddComponent(Halvern.LuaBehaviour)
    assert(Halvern.Util.TryGetComponent(object, Halvern.LuaBehaviour) == behaviour, 'by object')
    assert(Halvern.Util.TryGetComponent(object.Transform, Halvern.LuaBehaviour) == behaviour, 'by component')
    assert(Halvern.Util.TryGetComponent(object, Halvern.LuaManager) == nil, 'none of that type')
  )");
  std::ostringstream error;
  EXPECT_EQ(Halvern::RunScriptFile({.args = {file}}, error), 0) << error.str();
}

TEST_F(ScriptRunnerTest, ByteOrderMarksAndShebangLinesAreSkippedAndMissingModulesNameTheFolders) {
  // The byte order mark comes before the # line, so it has to be skipped first for that line to be
  // recognised. In the literal, the # also ends the \xBF escape, which would take in any hex digit
  // that followed.
  Write("lib/marked.lua", "\xEF\xBB\xBF#!/usr/bin/env lua\nreturn 7");
  const std::string file = Write("marked.lua", "\xEF\xBB\xBF#!/usr/bin/env ravelmoor script\n"
                                               "assert(require('lib.marked') == 7)\n"
                                               "require('no.such')\n");
  std::ostringstream error;
  EXPECT_EQ(Halvern::RunScriptFile({.args = {file}}, error), 1);
  // Line numbers stay those of the file.
  EXPECT_NE(error.str().find("marked.lua:3: module 'no.such' not found"), std::string::npos) << error.str();
  // The message gives the script's folder as an absolute path, so the expected text is made
  // absolute as well.
  EXPECT_NE(error.str().find("no file no/such.lua in '" + std::filesystem::absolute(folder_).string() + "'"),
            std::string::npos)
      << error.str();
}

TEST_F(ScriptRunnerTest, TheApiListsTypesAndWritesAnnotations) {
  std::ostringstream listing;
  std::ostringstream error;
  EXPECT_EQ(Halvern::RunApiCommand({}, listing, error), 0);
  // Only single entries are looked for, so registering further types does not break the test.
  EXPECT_NE(listing.str().find("class Halvern.LuaBehaviour : Engine.Component\n"), std::string::npos);
  EXPECT_NE(listing.str().find("  method BindFunction(string, function)\n"), std::string::npos) << listing.str();
  EXPECT_NE(listing.str().find("enum Halvern.LogLevel\n  Debug = 0\n"), std::string::npos);
  EXPECT_NE(listing.str().find("  static property Threhold: Halvern.LogLevel\n"), std::string::npos);

  std::ostringstream annotations;
  EXPECT_EQ(Halvern::RunApiCommand({"--lua-annotations"}, annotations, error), 0);
  const std::string text = annotations.str();
  EXPECT_NE(text.find("---@class Halvern.LuaManager : Engine.Component\n---@field Instance Halvern.LuaManager\n"
                      "---@field CollectInterval number\n"),
            std::string::npos);
  // A C++ member pointer carries no parameter names, so the annotation uses a numbered one.
  EXPECT_NE(annotations.str().find("function Halvern.LuaManager:LoadFile(p1) end"), std::string::npos);
  // The annotation file is itself valid Lua.
  engine::lua::Vm vm;
  EXPECT_NO_THROW(vm.Load(annotations.str(), "annotations"));
  // An unknown option gives status 2, the same as wrong usage of the script command.
  EXPECT_EQ(Halvern::RunApiCommand({"--bad"}, annotations, error), 2);
}

}  // namespace
}  // namespace scripttest
