// The battle core driven from real Lua: records, battles, events, timers, commands and the
// driver, seen both from the script and from native code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/base/battle_event.h"
#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/bindings.h"
#include "battle/units/tower.h"
#include "lua_chunk.h"
#include "platform/engine/app.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/console.h"
#include "platform/lua/binding.h"

namespace {

using engine::lua::ScriptError;
using engine::lua::ScriptTable;

class BattleScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    engine::lua::Registry::Global().Use("battle", RegisterBattleBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
  }
  void TearDown() override {
    // The Vm goes before the engine is reset, because its globals can still refer to engine
    // objects such as the camera or the driver's scene object.
    vm_.reset();
    engine::App::Reset();
  }

  // Runs a chunk; its first result as text.
  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }
  // For chunks that are expected to fail: the error text comes back as a string, so a test can
  // search it.
  std::string ErrorOf(const std::string& code) { return testsupport::ChunkError(*vm_, code); }
  // A battle made by the script as the global `battle`.
  std::shared_ptr<Battle> ScriptBattle() {
    // The script global and the returned pointer both own the battle, so a test that wants it gone
    // has to drop both.
    Run("battle = Battle(BattleInfo())");
    return vm_->Globals().Get<std::shared_ptr<Battle>>("battle");
  }
  // Reads the global table `seen`, which the chunk must have created; handlers append to it, so
  // its order is the order in which they ran.
  std::vector<std::string> Seen() { return vm_->Globals().Get<ScriptTable>("seen").ToVector<std::string>(); }

  std::unique_ptr<engine::lua::Vm> vm_;
};

// Plain fields are copied when the battle is made, while lists and nested records stay shared with
// the script's record. The chunk changes both sorts after Battle(info) to tell them apart.
TEST_F(BattleScriptTest, BattleCopiesTheScriptRecordButSharesItsListsAndRecords) {
  Run(R"(
    info = BattleInfo()
    info.mapId = 12
    info.battleMode = BattleMode.Challenge
    info.buffs:Add(7)
    info.towerLevels:Add(TowerLevel(1, 4, 2))
    info.rainbow = Rainbow()
    info.runes = {}
    assert(info.paths == nil and info.runes ~= nil)
    battle = Battle(info)
    info.mapId = 13
    info.buffs:Add(8)
    info:TowerLevelUp(1, 9)
    info:TowerForgeUp(6, 3)
    info.rainbow.unlocked = true
  )");
  auto battle = vm_->Globals().Get<std::shared_ptr<Battle>>("battle");
  const BattleInfo& held = battle->battleInfo;
  // The later write of 13 stays in the script's record, but the 8 added to buffs afterwards shows
  // up in the battle's list.
  EXPECT_EQ(held.mapId, 12);
  EXPECT_EQ(held.battleMode, BattleMode::Challenge);
  EXPECT_EQ(held.buffs.Items(), (std::vector<std::int32_t>{7, 8}));
  EXPECT_EQ(held.GetTowerLevel(1), 9);
  EXPECT_EQ(held.GetTowerForge(1), 2);
  // Tower 6 had no entry when the battle was made. Raising only its forge to 3 leaves its level
  // reading 1.
  EXPECT_EQ(held.GetTowerLevel(6), 1);
  EXPECT_EQ(held.GetTowerForge(6), 3);
  // An empty table becomes a list that is present with no items, whereas a list that was not
  // assigned stays absent. The two must not be confused.
  ASSERT_TRUE(held.runes.has_value());
  EXPECT_EQ(held.runes->Count(), 0u);
  EXPECT_FALSE(held.paths.has_value());
  ASSERT_NE(held.rainbow, nullptr);
  EXPECT_TRUE(held.rainbow->unlocked);

  // The battle's record reads as a copy; writing a whole record back replaces it, and absent
  // lists go both ways.
  EXPECT_EQ(Run(R"(
    local copy = battle.battleInfo
    copy.wave = 5
    copy.runes = nil
    copy.paths = {{-1, -2}}
    local before = battle.battleInfo.wave
    battle.battleInfo = copy
    local paths = battle.battleInfo:GetPath()
    return before .. ',' .. battle.battleInfo.wave .. ',' .. paths.Count .. ',' .. tostring(paths[GridPos(0, -1)][1])
  )"),
            "0,5,1,(0, -2)");
  // In the chunk's result, 0 is the wave still held after the copy was changed to 5, so editing a
  // copy does nothing until it is written back. The path {-1, -2} is stored under its first cell,
  // (0, -1); index 1 of the zero-based list is its second cell, (0, -2).
  EXPECT_EQ(battle->battleInfo.wave, 5);
  EXPECT_FALSE(battle->battleInfo.runes.has_value());
  ASSERT_TRUE(battle->battleInfo.paths.has_value());
  EXPECT_EQ((*battle->battleInfo.paths)[0].Items(), (std::vector<std::int32_t>{-1, -2}));
}

TEST_F(BattleScriptTest, ScriptsAssignTheBattleCameraAndReadTheCanvas) {
  auto battle = ScriptBattle();
  engine::Camera* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
  vm_->Globals().Set("camera", camera);
  // No scene object named Canvas exists here, so the battle found none and the script reads nil.
  EXPECT_EQ(Run("return battle.uiCanvas == nil"), "True");
  EXPECT_EQ(Run("camera.halfHeight = 10 battle.battleCamera = camera return battle.battleCamera.halfHeight"),
            "10");
  // The script's assignment stores the same camera object, not a copy of it.
  EXPECT_EQ(battle->battleCamera.Get(), camera);
  // The camera's centre is the screen's centre.
  EXPECT_EQ(Run("local p = camera:ToScreen(Engine.Vector3(0, 0, 3)) "
                "return p.x == Engine.Screen.width / 2 and p.y == Engine.Screen.height / 2 and p.z == 3"),
            "True");
  EXPECT_NE(ErrorOf("camera.halfHeight = 0 camera:ToScreen(Engine.Vector3(1, 1, 1))")
                .find("Camera.halfHeight must be above 0"),
            std::string::npos);
}

// Members refer back to their battle without keeping it alive: `keep` holds the map after the
// battle is gone, and its battle then reads nil instead of dangling.
TEST_F(BattleScriptTest, MembersReadTheirBattleUntilItIsGone) {
  auto battle = ScriptBattle();
  EXPECT_EQ(Run("keep = battle.map tower = Tower(battle, 8) "
                "return tostring(keep.battle == battle and battle.spawnMgr.battle == battle and tower.battle == battle)"),
            "true");
  // Pointing a member at another battle, then dropping every owner of the first.
  Run("other = Battle(BattleInfo()) tower.battle = other");
  EXPECT_EQ(Run("return tostring(tower.battle == other)"), "true");
  // The native pointer and the script global are the owners left, as the tower already points at
  // the other battle. The collector runs twice because objects released by finalizers in the first
  // cycle may only be freed in the second.
  battle.reset();
  Run("battle = nil collectgarbage() collectgarbage()");
  EXPECT_EQ(Run("return tostring(keep.battle)"), "nil");
}

TEST_F(BattleScriptTest, ScriptHandlersSeeBattleEventsAndPauseAndStateWritesTakeEffect) {
  auto battle = ScriptBattle();
  Run(R"(
    seen = {}
    local events = battle.battleEvent
    onOver = function(win) seen[#seen + 1] = 'over ' .. tostring(win) .. ' ' .. battle.battleState end
    events.GameOverEvent:Add(onOver)
    events.MonsterThreat:Add(function(dist) seen[#seen + 1] = 'threat ' .. dist end)
    events.DamageEvent:Add(function(id, isTower, value)
      seen[#seen + 1] = 'damage ' .. id .. ' ' .. tostring(isTower) .. ' ' .. tostring(value)
    end)
    battle.isPause = true
    battle.battleState = BattleState.Run
  )");
  EXPECT_TRUE(battle->isPause);
  EXPECT_EQ(battle->battleState, BattleState::Run);
  // No monster is present, so the threat reads 1.0. It is measured on every third step, beginning
  // with the first, so these three updates produce one entry.
  battle->Update();  // paused: the threat is measured, the win test rests
  Run("battle.isPause = false");
  battle->Update();
  battle->Update();  // the win left the battle in Stop: no second win
  EXPECT_EQ(battle->battleState, BattleState::Stop);
  EXPECT_EQ(Run("return battle.battleState"), "1");

  // The value has 21 digits, more than a 64-bit integer can hold, so it also shows that damage
  // passes between script and native code without losing digits.
  Run("battle.battleEvent:DispatchDamage(3, true, BigInteger('123456789012345678901'))");
  battle->battleEvent->DispatchDamage(4, false, core::BigInteger(5));
  // Removal needs the same function value that was added, which is why the chunk keeps onOver in a
  // global. The native dispatch below must then leave no 'over false' entry.
  Run("battle.battleEvent.GameOverEvent:Remove(onOver)");
  battle->battleEvent->DispatchGameOver(false);
  // The win handler reads state 0, while Stop is 1: the event goes out before the battle is
  // stopped.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"threat 1.0", "over true 0", "damage 3 true 123456789012345678901",
                                              "damage 4 false 5"}));
  // The battle's own statistics saw the script's dispatch like any other.
  EXPECT_EQ(Run("return battle.battleAnalytics:GetDamageAnalytics()[0].damage"), "123456789012345678901");
}

TEST_F(BattleScriptTest, ScriptTimersFireOnBattleStepsWithTheirUserData) {
  auto battle = ScriptBattle();
  Run(R"(
    seen = {}
    local timer = battle.battleTimer
    payload = {name = 'buff'}
    node = timer:TimeOut(1.0, function(data)
      seen[#seen + 1] = data[1] .. ' ' .. data[2].name .. ' ' .. tostring(data[2] == payload) .. ' ' .. timer.Index
    end, 'expire', payload)
    timer:NextFrame(function() seen[#seen + 1] = 'next ' .. timer.Index end)
    local cancelled = timer:TimeOut(0.5, function() seen[#seen + 1] = 'cancelled' end)
    timer:RemoveTimer(cancelled)
    timer:RemoveTimer(nil)
  )");
  // Ticks are 0.1 seconds long, so a delay of 1.0 made at index 0 expires at tick 10. The payload
  // is the very table the script passed, not a copy.
  EXPECT_EQ(Run("return node.ExpireTick .. ' ' .. #node.UserData .. ' ' .. tostring(node.UserData[2] == payload)"),
            "10 2 true");
  for (int step = 0; step < 12; ++step) battle->Update();
  // The cancelled timer would have fired at tick 5. Its absence shows that removal works, and the
  // chunk's RemoveTimer(nil) is accepted without an error.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"next 1", "expire buff true 10"}));
  EXPECT_EQ(Run("return battle.battleTimer.Index"), "12");
  // A fired node gave up its callback and data.
  EXPECT_EQ(Run("return tostring(node:HasCallback())"), "false");

  // Native user data reads as script values where it has a script form.
  auto native = battle->battleTimer->TimeOut(5.0f, [](const TimerUserData&) {}, {3, std::string("x"), 2.5f});
  // A vector of int cannot be turned into a script value. Setting the node as a global still
  // works; the error comes when the script reads UserData.
  auto opaque = battle->battleTimer->TimeOut(5.0f, [](const TimerUserData&) {}, {std::vector<int>{1}});
  vm_->Globals().Set("native", native);
  vm_->Globals().Set("opaque", opaque);
  EXPECT_EQ(Run("local d = native.UserData return d[1] .. d[2] .. d[3]"), "3x2.5");
  EXPECT_NE(ErrorOf("return opaque.UserData").find("has no script form"), std::string::npos);
}

TEST_F(BattleScriptTest, AScriptTimerErrorReachesTheStepAfterTheOtherTimersFired) {
  auto battle = ScriptBattle();
  Run(R"(
    battle.battleTimer:NextFrame(function() error('buff broke') end)
    battle.battleTimer:NextFrame(function() after = true end)
  )");
  // Both callbacks are due on the same step. The first one's error must not keep the second from
  // running, yet it has to leave Update as a ScriptError once the timers are done.
  try {
    battle->Update();
    FAIL() << "the script error was swallowed";
  } catch (const ScriptError& error) {
    EXPECT_NE(error.Message().find("buff broke"), std::string::npos) << error.Message();
  }
  EXPECT_EQ(Run("return tostring(after)"), "true");
}

TEST_F(BattleScriptTest, ScriptCommandsAndListsActOnTheNativeBattle) {
  auto battle = ScriptBattle();
  auto tower = std::make_shared<Tower>(battle, 7);
  battle->AddTower(tower);
  // Enum values are plain integers, and integers serve where an enum is expected.
  EXPECT_EQ(Run("return BattleRecord.RecordType.MoveTower .. BattleRecord.RecordType.SleepGod .. BattleState.Stop .. "
                "BattleMode.Challenge .. Dir.Invalid .. TowerKind.Magic"),
            "3111244");
  Run(R"(
    local record = battle.battleRecord
    record:Record(BattleRecord.OneRecord(BattleRecord.RecordType.SleepTower, {7}))
    record:Record(BattleRecord.OneRecord(3, {7, -305}))
    queued = record.records.Count
    battle:AddTower(Tower(battle, 8))
    monster = Monster(battle, nil)
    battle.monsters:Add(monster)
    battle.moveUnits:Add(monster)
  )");
  // Recording only queues: both records wait here until the next Update applies them. The second
  // uses the plain number 3 for MoveTower.
  EXPECT_EQ(Run("return queued"), "2");
  EXPECT_EQ(battle->towers.Count(), 2u);
  EXPECT_EQ(battle->monsters.Count(), 1u);
  EXPECT_EQ(battle->moveUnits.Count(), 1u);

  battle->Update();
  EXPECT_FALSE(tower->working);
  // A cell travels packed in one integer: -305 is x = 3 from the hundreds and y = -5 from the
  // rest.
  EXPECT_EQ(tower->gridPos, GridPos(3, -5));
  EXPECT_EQ(Run("return tostring(battle:GetTower(GridPos(3, -5)) == battle.towers[0]) .. battle.battleRecord.records.Count"),
            "true0");

  // A monster flagged dead from the script leaves both lists at the next step.
  Run("monster.IsDead = true");
  battle->Update();
  EXPECT_EQ(battle->monsters.Count(), 0u);
  EXPECT_EQ(battle->moveUnits.Count(), 0u);
}

TEST_F(BattleScriptTest, ADriverAddedFromTheScriptStepsTheBattle) {
  auto battle = ScriptBattle();
  // Steps fall due at 0, 0.1 and 0.2 within a frame of 0.25, so three run and the next is due at
  // 0.30.
  EXPECT_EQ(Run(R"(
    local agent = Engine.SceneObject('agent')
    driver = agent:AddComponent('BattleUpdate')
    driver:Init(battle)
    driver:RunFrame(0.25)
    return battle.battleTimer.Index .. ' ' .. string.format('%.2f', driver.nextGameTime)
  )"),
            "3 0.30");
  EXPECT_EQ(Run("return tostring(driver.battle == battle and driver.frameLen == BattleDefine.FrameLen)"), "true");
}

TEST_F(BattleScriptTest, BattleLogWritesScriptValuesLikeNativeOnes) {
  engine::ConsoleCapture console;
  Run("BattleLog.Log('cant find tower', 7, true, nil) BattleLog.LogErrorFormat('{0} of {1}', 2, 'three')");
  const auto lines = console.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].type, engine::ConsoleType::Info);
  // Each argument is followed by a space, true is written as True and nil as empty text, so the
  // line ends in two spaces.
  EXPECT_EQ(lines[0].text, "cant find tower 7 True  ");
  EXPECT_EQ(lines[1].type, engine::ConsoleType::Error);
  EXPECT_EQ(lines[1].text, "2 of three");
}

TEST_F(BattleScriptTest, BadScriptInputRaisesClearErrors) {
  ScriptBattle();
  // Each row pairs a chunk with a piece of the error it must raise. The rows share one Vm and one
  // battle, so a refused write must leave both usable for the rows after it.
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"battle.isPause = 'yes'", "bad value for Battle.isPause"},
      {"battle.battleState = 0.5", "no integer representation"},
      {"battle.battleTimer.Index = 3", "BattleTimer.Index is read-only"},
      {"battle.battleTimer:TimeOut('soon', function() end)", "no overload of BattleTimer.TimeOut"},
      {"battle.battleTimer:NextFrame(5)", "function expected"},
      {"battle.battleTimer:RemoveTimer(42)", "bad argument #1 to 'BattleTimer.RemoveTimer'"},
      {"Battle(42)", "bad argument #1 to 'Battle'"},
      {"return battle.towers[3]", "out of range"},
      {"battle.battleEvent.GameOverEvent:Add(nil)", "Add needs a function"},
      {"Bullet(nil, nil)", "needs the unit that fires it"},
      {"BattleAnalytics(nil)", "event hub"},
      {"BattleLog.LogFormat('{0', 1)", "unterminated placeholder"},
      {"battle.battleInfo = 3", "bad value for Battle.battleInfo"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.code << " -> " << error;
  }
}

TEST_F(BattleScriptTest, ScriptsBuildGridsAndSearchPaths) {
  // Brushes are listed row by row, x growing to the right and y falling from 0 to -2, so the ninth
  // cell is (2, -2). With (1, 0) and (1, -1) blocked, the route goes down the left column and
  // along the bottom row, again 5 cells. Passing a start returns that one path instead of a table
  // keyed by start cell.
  EXPECT_EQ(Run(R"(
    local grid = MapData({Brush.Start, 0, 0, 0, 0, 0, 0, 0, Brush.End}, 3, 3)
    assert(grid.w == 3 and grid.starts.Count == 1 and grid["end"] == GridPos(2, -2))
    assert(grid.mapGrids[GridPos(1, -1)].brush == Brush.Empty)
    local paths = PathFind():Find(grid, {})
    local cells = {}
    local path = paths[GridPos(0, 0)]
    for i = 0, path.Count - 1 do cells[#cells + 1] = path[i].x .. "," .. path[i].y end
    local single = PathFind():Find(grid, {[GridPos(1, 0)] = true, [GridPos(1, -1)] = true}, GridPos(0, 0))
    return table.concat(cells, " ") .. " / " .. single.Count .. " / " .. PathFind.Point(1, 2):ToString()
  )"),
            "0,0 1,0 2,0 2,-1 2,-2 / 5 / x:1 y:2 g:2147483647 h:-1 f:-1");
  // A search that finds no path answers nil, not an empty table.
  EXPECT_EQ(Run("return tostring(PathFind():Find(MapData({8, 1, 9}, 3, 1), {}))"), "nil");
}

TEST_F(BattleScriptTest, MapPathsAnswerForPositionsAndUnits) {
  // Positions round to the nearest cell, with world z as grid y: (1.2, 0.4) is cell (1, 0), index
  // 1, and the unit at z = -1 stands on (2, -1), index 3. The corners are (0, 0), (2, 0) and (2,
  // -2), so it is between corners 1 and 2 and on neither.
  EXPECT_EQ(Run(R"(
    local path = MapPath()
    path:SetPath({GridPos(0, 0), GridPos(1, 0), GridPos(2, 0), GridPos(2, -1), GridPos(2, -2)})
    local unit = Unit(Battle(BattleInfo()))
    unit.pos = Engine.Vector3(2, 0, -1)
    local corners = path.way.Way1
    assert(#path.way.Way2 == 2 and path.way.Way3[3].Count == 3)
    return table.concat({path:InPathIndex(Engine.Vector2(1.2, 0.4)), path:InPathIndex(unit),
                         path:GetNextCorner(unit), path:GetPrevCorner(unit), tostring(path:IsOnCorner(unit)),
                         path:GetPrevCorner(unit, corners), corners.Count}, " ")
  )"),
            "1 3 2 1 false 1 3");
}

TEST_F(BattleScriptTest, MapRefusesBadPathsFromScripts) {
  // The key of each path must be a start cell of the map, and this map has none at (0, 0). The
  // message names the cell so a script author can find the entry.
  const std::string error = ErrorOf(R"(
    local map = Battle(BattleInfo()).map
    map:SetPath({[GridPos(0, 0)] = {GridPos(0, 0)}})
  )");
  EXPECT_NE(error.find("(0, 0) is not a start cell of the map"), std::string::npos) << error;
  // Passing nil is accepted and leaves the map readable.
  EXPECT_EQ(Run("local map = Battle(BattleInfo()).map; map:SetPath(nil); return map.EnemyNumber .. ' ' .. map.levelWorldMapId"),
            "1.0 -1");
  EXPECT_NE(ErrorOf("Battle(BattleInfo()).map.Gold = '3'").find("Gold"), std::string::npos);
}

}  // namespace
