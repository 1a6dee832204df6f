// Errors across the boundary in both directions, destructors on both paths, and handles that
// outlive their VM.
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/console.h"
#include "test_types.h"

namespace bindtest {
namespace {

using engine::lua::ScriptError;
using engine::lua::ScriptFunction;
using ErrorTest = BindingTest;

TEST_F(ErrorTest, NativeExceptionsBecomeLuaErrorsWithTheirMessage) {
  const std::string message =
      Run("local ok, e = pcall(function() Test.Unit():Damage(-1) end) return e").ToText();
  EXPECT_NE(message.find("negative damage"), std::string::npos) << message;
  EXPECT_EQ(message.rfind("[string \"chunk\"]:1:", 0), 0u) << message;  // the script position comes first
  EXPECT_NE(ErrorOf("Test.Unit():Damage('x')").find("bad argument #1 to 'Test.Unit.Damage' (integer expected, got string)"),
            std::string::npos);
}

TEST_F(ErrorTest, LuaErrorsReachNativeCallersWithTraceback) {
  auto f = Run("local function inner() error('boom') end return function() inner() end").As<ScriptFunction>();
  try {
    f.Call();
    FAIL() << "no error";
  } catch (const ScriptError& error) {
    EXPECT_NE(error.Message().find("boom"), std::string::npos);
    EXPECT_NE(error.Traceback().find("inner"), std::string::npos) << error.Traceback();
  }
  // A table raised as the error object still gives a message.
  auto g = Run("return function() error({ code = 1 }) end").As<ScriptFunction>();
  EXPECT_THROW(g.Call(), ScriptError);
  // A Lua error raised inside a native call made by Lua made by native code keeps its text.
  auto h = Run("return function(b) return b:CallBack(function() error('deep') end) end").As<ScriptFunction>();
  try {
    h.Call(std::make_shared<Board>());
    FAIL() << "no error";
  } catch (const ScriptError& error) {
    EXPECT_NE(error.Message().find("deep"), std::string::npos) << error.Message();
  }
}

TEST_F(ErrorTest, DestructorsRunOnBothErrorPaths) {
  Tracker::alive = 0;
  // A Lua error raised by the C API unwinds a native frame that holds an object.
  EXPECT_EQ(Run("return select('#', pcall(Test.Board.RawHolding, 'x'))").ToText(), "2");
  EXPECT_EQ(Tracker::alive, 0);
  // A script error comes back through a native frame (as ScriptError) and on into Lua.
  const std::string message =
      Run("local ok, e = pcall(function() return Test.Board():CallHolding(function() error('inner') end) end) return e")
          .ToText();
  EXPECT_NE(message.find("inner"), std::string::npos) << message;
  EXPECT_EQ(Tracker::alive, 0);
  // The same frames on the way out to a native caller.
  auto f = Run("return function() return Test.Board():CallHolding(function() error('out') end) end").As<ScriptFunction>();
  EXPECT_THROW(f.Call(), ScriptError);
  EXPECT_EQ(Tracker::alive, 0);
  // Copies held by scripts go with the garbage.
  Run("local t = Test.Board():MakeTracker() t = nil collectgarbage() collectgarbage()");
  EXPECT_EQ(Tracker::alive, 0);
}

TEST_F(ErrorTest, HandlesOfAResetVmAreInert) {
  engine::ConsoleCapture console;
  auto f = Run("return function() return 5 end").As<ScriptFunction>();
  auto t = Run("return { a = 1 }").As<engine::lua::ScriptTable>();
  auto unit = std::make_shared<Unit>();
  vm_->Globals().Set("unit", unit);
  Run("unit.Modifier = function(x) return x * 10 end unit.OnDamage:Add(function() end)");
  EXPECT_EQ(unit->ApplyModifier(2), 20);

  vm_.reset();  // what LuaManager.Reset does
  vm_ = MakeVm();

  EXPECT_FALSE(f.Alive());
  EXPECT_EQ(f.Invoke<int>(), 0);
  EXPECT_EQ(console.Count("after its VM was reset"), 1u);
  EXPECT_EQ(unit->ApplyModifier(2), 0);  // the callback does nothing and returns a default
  unit->Damage(1);                       // the event handler does nothing
  EXPECT_EQ(t.Get<int>("a"), 0);
  EXPECT_EQ(console.Count("after its VM was reset"), 4u);
  f.Reset();  // releasing is a no-op
  t.Reset();
  unit->Modifier = nullptr;
  unit->OnDamage.Clear();
}

TEST_F(ErrorTest, HandlesDroppedOnOtherThreadsAreReleasedAtTheNextTick) {
  Run("collected = false "
      "local t = setmetatable({}, { __gc = function() collected = true end }) "
      "holder = function() return t end");
  auto f = vm_->Globals().Get<ScriptFunction>("holder");
  Run("holder = nil");
  std::thread([held = std::move(f)]() mutable { held.Reset(); }).join();
  Run("collectgarbage() collectgarbage()");
  EXPECT_EQ(Run("return collected").ToText(), "False");  // the VM still holds it until its tick
  vm_->Tick();
  Run("collectgarbage() collectgarbage()");
  EXPECT_EQ(Run("return collected").ToText(), "True");
}

}  // namespace
}  // namespace bindtest
