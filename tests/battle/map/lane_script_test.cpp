// Walking lanes and path tiles from real Lua.
#include <gtest/gtest.h>

#include <memory>

#include "battle/base/bindings.h"
#include "battle/map/bindings.h"
#include "lua_chunk.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/lua/binding.h"

namespace {

// The bindings are registered before the Lua state is made, and that state is closed before the
// engine is reset, so whatever the scripts hold goes first.
class LaneScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    engine::lua::Registry::Global().Use("battle/base", RegisterBattleBaseBindings);
    engine::lua::Registry::Global().Use("battle/map", RegisterBattleMapBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
  }
  void TearDown() override {
    vm_.reset();
    engine::App::Reset();
  }
  engine::ConsoleCapture console_;
  std::unique_ptr<engine::lua::Vm> vm_;
};

TEST_F(LaneScriptTest, ScriptsReadTheLanesAndTheTileTables) {
  // Lua tables count from 1 and bound lists from 0, so way.Way3[1][1] is the second point of the
  // first lane, (2, 0). Way1 has the three inner cells and AllWay1 all five. The path that turns
  // back on itself must raise an error and leave the earlier lanes in place. No pools or root are
  // given to the tiles, so the chunk returns only the mask of the middle cell, entered from the
  // left and left to the right.
  EXPECT_EQ(testsupport::ChunkText(*vm_, R"(
    local way = Way()
    local lane0 = way.Way2[1]
    way:ResetPath({ GridPos(0, 0), GridPos(1, 0), GridPos(2, 0), GridPos(2, -1), GridPos(2, -2) })
    assert(way.Way1.Count == 3 and way.AllWay1.Count == 5)
    assert(lane0.Count == 3, "a line taken before the rebuild sees the new points")
    assert(#way.Way3 == 3 and way.Way3[1][1].x == 2, "lane 0 of three is the centre line")
    assert(Way.startWay2[Dir.Right][0].y == 0.2 or math.abs(Way.startWay2[Dir.Right][0].y - 0.2) < 1e-6)
    assert(way.turnWay3[Dir.Up][Dir.Left][1].x == Way.upway3[Dir.Left][1].x)
    local ok, err = pcall(function() way:ResetPath({ GridPos(0, 0), GridPos(1, 0), GridPos(0, 0) }) end)
    assert(not ok and tostring(err):find("turning from Right"), tostring(err))
    assert(way.Way1.Count == 3)

    local tiles = AutoTilePath()
    assert(tiles.tileSets[AutoTilePath.Dir.LeftDown].objs[0] == "3")
    assert(tiles.tileSets[AutoTilePath.Dir.UpDown].objs.Count == 6)
    assert(AutoTilePath.GetDir(GridPos(0, -1), GridPos(0, 0)) == AutoTilePath.Dir.Down)
    tiles:GenPathView({ { GridPos(0, 0), GridPos(1, 0), GridPos(2, 0) } }, nil, 1)
    return tiles.pathViews[GridPos(1, 0)].value
  )"), "12");
}

}  // namespace
