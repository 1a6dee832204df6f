// The content's battle player on the agent from real Lua: a whole level played to its end, the
// same event log for the same seed, and the agent's script side (gold callables, errors).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "agent_tables.h"
#include "battle/agent/bindings.h"
#include "lua_chunk.h"
#include "platform/engine/app.h"
#include "platform/lua/binding.h"

namespace {

// Fixture with a fresh engine and Lua machine for each test. Values pass between C++ and the
// scripts as text: a chunk is run and what it returns is compared as a string.
class BattlePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    ASSERT_NE(agenttest::Tables(), nullptr);
    // Registered before the machine is created, so that the classes the scripts name, such as
    // BattleAgent and BattleInfo, are already in the registry.
    engine::lua::Registry::Global().Use("battle/agent", RegisterBattleAgentBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
    // Leaves the script's path in a Lua global, which the play chunk later hands to loadfile.
    Run("playerFile = '" + std::string(RM_SOURCE_DIR) + "/content/Lua/Shared/battle_player.lua'");
  }
  void TearDown() override {
    // The machine goes before the engine reset, so whatever the scripts still hold is released
    // while the engine state exists.
    vm_.reset();
    engine::App::Reset();
  }
  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }
  std::string ErrorOf(const std::string& code) { return testsupport::ChunkError(*vm_, code); }

  std::unique_ptr<engine::lua::Vm> vm_;
};

// Plays level 2 (two starts, paths bent round the towers; the test tables' towers do not attack) and
// returns the result, the counts and the whole event log as one text.
constexpr const char* kPlay = R"(
  local player = assert(loadfile(playerFile))()
  player.Deck = { { type = 101, upgradeType = 1 } }
  return function(seed, build)
    local events = {}
    local r = player.PlayLevel({ level = 2, seed = seed, build = build,
                                 onEvent = function(e) events[#events + 1] = e end })
    return r.result .. " waves " .. r.waves .. " towers " .. r.towers .. " steps " .. r.steps .. " | " ..
           table.concat(events, ", ")
  end
)";

TEST_F(BattlePlayerTest, ALevelIsPlayedToItsLossTheSameWayEveryTime) {
  // The chunk returns a function, so it is wrapped in a function that is called at once, and the
  // result is kept in the global play. Later Run calls can then use it.
  Run("play = (function() " + std::string(kPlay) + " end)()");
  const std::string first = Run("return play(5, true)");
  // A search backwards from position 0 can match only at the start, so this tests for a prefix.
  // The tower and step counts are left open.
  EXPECT_EQ(first.rfind("lost waves 1 towers ", 0), 0u) << first;
  EXPECT_NE(first.find("build 101 at "), std::string::npos) << first;
  EXPECT_NE(first.find("wave 1, spawn 7"), std::string::npos) << first;
  // Compares the entire text, counts and event log included, so one event out of order under the
  // same seed would show.
  EXPECT_EQ(Run("return play(5, true)"), first);

  // Same seed without building: the level is lost with 0 towers, and no build event may appear
  // anywhere in the log.
  const std::string idle = Run("return play(5, false)");
  EXPECT_EQ(idle.rfind("lost waves 1 towers 0 steps ", 0), 0u) << idle;
  EXPECT_EQ(idle.find("build"), std::string::npos) << idle;
}

TEST_F(BattlePlayerTest, GoldReachesTheTablesFunctionsAndMissingBattlesAreScriptErrors) {
  // Each check adds one word or phrase to calls, and the joined list is compared once. SpawnWave
  // is called before CreateBattle, so the C++ exception must arrive as a Lua error that pcall can
  // catch. The logged types show that small gold comes as a Lua integer and large gold as a
  // string. Reading agent.Pause must fail while assigning it works, hence "write-only".
  const std::string seen = Run(R"(
    local calls = {}
    local object = Engine.SceneObject("agent")
    Engine.SceneObject("Pool", object)
    local agent = object:AddComponent("BattleAgent")
    local ok, err = pcall(function() agent:SpawnWave(1, 1) end)
    calls[#calls + 1] = err:match("BattleAgent.SpawnWave: no battle has been created") and "refused" or tostring(err)
    local info = BattleInfo()
    info.mapId = 1
    info.rainbow = Rainbow()
    info.towerKindLevels = { 0, 0, 0, 0 }
    agent:CreateBattle({
      AddGoldInt = function(n) calls[#calls + 1] = "int " .. math.type(n) .. " " .. n end,
      AddGold = function(text) calls[#calls + 1] = "text " .. type(text) .. " " .. text end,
      KillEnemy = function() calls[#calls + 1] = "kill" end,
    }, info)
    local events = agent.battleEvent
    events:DispatchAddGoldEvent(BigInteger(2147483646))
    events:DispatchAddGoldEvent(BigInteger(2147483647))
    events:DispatchKillEnemy()
    local readable = pcall(function() return agent.Pause end)
    agent.Pause = true
    calls[#calls + 1] = (readable and "pause readable" or "pause write-only") .. " " .. tostring(agent.battle.isPause)
    return table.concat(calls, ", ")
  )");
  EXPECT_EQ(seen, "refused, int integer 2147483646, text string 2147483647, kill, pause write-only true");
}

}  // namespace
