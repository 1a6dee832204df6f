// The map types driven from real Lua: grids, the path search, paths and their queries, the map.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/bindings.h"
#include "lua_chunk.h"
#include "platform/engine/app.h"
#include "platform/lua/binding.h"

namespace {

// Gives each test a fresh Vm with the battle types registered, and resets the engine state before
// and after, so tests do not see what an earlier one left.
class MapScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    engine::lua::Registry::Global().Use("battle", RegisterBattleBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
  }
  void TearDown() override {
    // The Vm goes first, so that whatever its scripts still hold is released before the engine
    // state is reset.
    vm_.reset();
    engine::App::Reset();
  }
  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }
  std::string ErrorOf(const std::string& code) { return testsupport::ChunkError(*vm_, code); }

  std::unique_ptr<engine::lua::Vm> vm_;
};

TEST_F(MapScriptTest, ScriptsBuildGridsAndSearchPaths) {
  // The field named end needs brackets because end is a Lua keyword. Lists count from 0 here, as
  // in C++. Towers on (1, 0) and (1, -1) force the second search down the left column and along
  // the bottom, again 5 cells.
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
  // The obstacle cuts the row, and the missing result reaches Lua as nil.
  EXPECT_EQ(Run("return tostring(PathFind():Find(MapData({8, 1, 9}, 3, 1), {}))"), "nil");
}

TEST_F(MapScriptTest, PathsAnswerForPositionsAndUnits) {
  // (1.2, 0.4) rounds to (1, 0), index 1. The unit's x and z give (2, -1), index 3, between corner
  // 1 at (2, 0) and corner 2 at (2, -2). Unlike the lists, Way3 counts from 1, so Way3[3] is its
  // last lane.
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

TEST_F(MapScriptTest, MapRefusesBadPathsFromScripts) {
  // No level has been loaded, so the map has no start cells and refuses even (0, 0).
  const std::string error = ErrorOf(R"(
    local map = Battle(BattleInfo()).map
    map:SetPath({[GridPos(0, 0)] = {GridPos(0, 0)}})
  )");
  EXPECT_NE(error.find("(0, 0) is not a start cell of the map"), std::string::npos) << error;
  // nil stands for no paths and is accepted; the numbers read afterwards are those of a map before
  // Init.
  EXPECT_EQ(Run("local map = Battle(BattleInfo()).map; map:SetPath(nil); return map.EnemyNumber .. ' ' .. map.levelWorldMapId"),
            "1.0 -1");
  EXPECT_NE(ErrorOf("Battle(BattleInfo()).map.Gold = '3'").find("Gold"), std::string::npos);
}

}  // namespace
