// Map: loading levels from the tables, installing paths all or nothing, searching them around
// the towers.
#include "battle/map.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/base/battle_info.h"
#include "battle_fixture.h"
#include "platform/engine/console.h"
#include "table/config.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

namespace {

using Cells = std::vector<GridPos>;

// Grid 1 (4 x 3): two starts on the left, the end bottom right. Grid 2: one row. Grid 3: 11
// values for 4 x 3. Grid 4: the end walled off.
std::shared_ptr<Config> Tables() {
  // Id 10 stands in both level tables, so the battle mode decides which row is read. Levels 10 and
  // 11 share grid 1, and level 15 names a grid that does not exist. Levels 13 and 14 lead to the
  // grid of the wrong length and the one walled off.
  TableFileBuilder builder;
  builder.Add("LevelWorldMap", ParseTableJson(R"([
      {"Id": 1, "SizeX": 4, "SizeY": 3, "MapStr": [8, 0, 0, 0,  0, 0, 0, 0,  8, 0, 0, 9]},
      {"Id": 2, "SizeX": 3, "SizeY": 1, "MapStr": [8, 0, 9]},
      {"Id": 3, "SizeX": 4, "SizeY": 3, "MapStr": [8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9]},
      {"Id": 4, "SizeX": 3, "SizeY": 1, "MapStr": [8, 1, 9]}])", "LevelWorldMap"), "LevelWorldMap");
  builder.Add("LevelWorld", ParseTableJson(R"([
      {"Id": 10, "Style": 2, "MapId": 1, "Levels": [101, 102], "AdditionHp": ["1", "3"], "Gold": "7"},
      {"Id": 11, "Style": 3, "MapId": 1, "Levels": [111], "AdditionHp": ["2"], "Gold": "8"},
      {"Id": 12, "Style": 1, "MapId": 2, "Levels": [121], "AdditionHp": ["1"], "Gold": "1"},
      {"Id": 13, "Style": 1, "MapId": 3, "Levels": [131], "AdditionHp": ["1"], "Gold": "1"},
      {"Id": 14, "Style": 1, "MapId": 4, "Levels": [141], "AdditionHp": ["1"], "Gold": "1"},
      {"Id": 15, "Style": 1, "MapId": 99, "Levels": [151], "AdditionHp": ["1"], "Gold": "1"}])", "LevelWorld"),
              "LevelWorld");
  builder.Add("LevelChallenge", ParseTableJson(R"([
      {"Id": 10, "Style": 5, "MapId": 2, "EnemyGroup": 2001, "EnemyNumber": 1.5, "AdditionHp": "40"}])",
                                                 "LevelChallenge"),
              "LevelChallenge");
  const core::Bytes file = builder.Finish();
  return Config::Load(file);
}

// Returns a copy, so the cells saved before a call can be compared with the list after it, even if
// that list was changed in place.
Cells Of(const core::List<GridPos>& list) { return {list.begin(), list.end()}; }

class MapTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    config = Tables();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can dereference
    // config without checking it.
    ASSERT_NE(config, nullptr);
  }
  Map& map() { return *battle->map; }
  // Passes the number of towers plus one, so towers placed in a row get different numbers: 1, 2,
  // 3.
  void PlaceTower(GridPos cell) { AddTower(static_cast<std::int32_t>(battle->towers.Count()) + 1)->gridPos = cell; }

  std::shared_ptr<Config> config;
  engine::ConsoleCapture console;
};

TEST_F(MapTest, WorldLevelLoadsItsNumbersGridAndOneEmptyPathPerStart) {
  EXPECT_EQ(map().levelWorldMapId, -1);
  map().Init(10, *config);
  EXPECT_EQ(map().levelWorldMapId, 1);
  EXPECT_EQ(map().mapStyle, 2);
  EXPECT_EQ(std::vector<std::int32_t>(map().MapLevels().begin(), map().MapLevels().end()),
            (std::vector<std::int32_t>{101, 102}));
  EXPECT_EQ(std::vector<std::string>(map().AdditionHp().begin(), map().AdditionHp().end()),
            (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(map().Gold(), "7");
  // World rows have no EnemyNumber, so the factor is 1.
  EXPECT_EQ(map().EnemyNumber(), 1.0f);
  EXPECT_EQ(map().mapData->w, 4);
  // The starts are the 8s at index 0 and index 8 of a grid 4 wide: (0, 0) and (0, -2). Their
  // MapPath objects exist as soon as Init returns, but hold no cells until a path is searched or
  // set.
  EXPECT_EQ(map().paths.Keys(), (Cells{{0, 0}, {0, -2}}));
  for (const auto& [start, path] : map().paths) EXPECT_TRUE(path->path.Empty());
}

TEST_F(MapTest, ChallengeLevelHasOneWaveNoGoldAndItsOwnEnemyFactor) {
  // Has to be set before Init, which picks the table by the mode. The same id 10 now means grid 2
  // instead of grid 1.
  battle->battleInfo.battleMode = BattleMode::Challenge;
  map().Init(10, *config);
  EXPECT_EQ(map().levelWorldMapId, 2);
  EXPECT_EQ(map().mapStyle, 5);
  // The single EnemyGroup takes the place of the list of levels, and the single AdditionHp becomes
  // a list of one.
  EXPECT_EQ(std::vector<std::int32_t>(map().MapLevels().begin(), map().MapLevels().end()),
            (std::vector<std::int32_t>{2001}));
  EXPECT_EQ(std::vector<std::string>(map().AdditionHp().begin(), map().AdditionHp().end()),
            (std::vector<std::string>{"40"}));
  EXPECT_EQ(map().Gold(), "0");
  EXPECT_EQ(map().EnemyNumber(), 1.5f);
}

TEST_F(MapTest, PathsStayOnTheSameGridAndEmptyOnAnotherWhileWalkersKeepTheirs) {
  map().Init(10, *config);
  map().GenNewPath();
  const std::shared_ptr<MapPath> walked = map().paths.At({0, 0});
  const Cells before = Of(walked->path);
  ASSERT_FALSE(before.empty());

  // What counts is the grid and not the level: 10 and 11 both name grid 1, so the very same
  // MapPath objects stay.
  map().Init(10, *config);  // the next wave
  map().Init(11, *config);  // another level on the same grid: its numbers, the same paths
  EXPECT_EQ(map().Gold(), "8");
  EXPECT_EQ(map().paths.At({0, 0}), walked);

  // Grid 2 also starts at (0, 0). The new grid needs a new MapPath under that key, because
  // emptying the old one would take the cells from whoever still holds it.
  map().Init(12, *config);
  EXPECT_EQ(map().levelWorldMapId, 2);
  EXPECT_EQ(map().paths.Keys(), (Cells{{0, 0}}));
  EXPECT_NE(map().paths.At({0, 0}), walked);
  EXPECT_TRUE(map().paths.At({0, 0})->path.Empty());
  EXPECT_EQ(Of(walked->path), before);  // a monster on the old path still has it
}

TEST_F(MapTest, MissingRowsThrowAndChangeNothing) {
  map().Init(10, *config);
  EXPECT_THROW(map().Init(99, *config), std::invalid_argument);
  // The level row of 15 exists, so this fails a step later than 99. Gold still being "7" and not
  // "1" shows that both rows are found before a field is changed.
  EXPECT_THROW(map().Init(15, *config), std::invalid_argument);  // names a grid the tables lack
  EXPECT_EQ(map().levelWorldMapId, 1);
  EXPECT_EQ(map().Gold(), "7");
  EXPECT_EQ(map().paths.Count(), 2u);
}

TEST_F(MapTest, GridOfTheWrongLengthIsEmptyAndSaysSo) {
  // The size asks for 4 * 3 = 12 cells and the row has 11. Unlike a missing row, this does not
  // throw: Init goes through with an empty grid, hence no starts and no paths, and logs one
  // message.
  map().Init(13, *config);
  EXPECT_EQ(map().mapData->w, 0);
  EXPECT_TRUE(map().paths.Empty());
  EXPECT_EQ(console.Count("grid 3 holds 11 cells"), 1u);
}

TEST_F(MapTest, GenNewPathGoesAroundTowersOrIgnoresThemWhenTheyWallInTheEnd) {
  map().Init(10, *config);
  PlaceTower({1, 0});
  map().GenNewPath();
  // With (1, 0) taken, the way leads down first and then straight along the middle row. It cannot
  // use the bottom row from its left end, since (0, -2) is another start and blocks.
  EXPECT_EQ(Of(map().paths.At({0, 0})->path), (Cells{{0, 0}, {0, -1}, {1, -1}, {2, -1}, {3, -1}, {3, -2}}));
  EXPECT_EQ(Of(map().paths.At({0, -2})->path), (Cells{{0, -2}, {1, -2}, {2, -2}, {3, -2}}));
  EXPECT_TRUE(map().IsOnPath({0, 0}));
  EXPECT_FALSE(map().IsOnPath({1, 0}));

  // Towers around the end: the search runs again as if there were none.
  PlaceTower({2, -2});
  // (2, -2) and (3, -1) are the two neighbours of the end (3, -2) inside the grid, so no start can
  // reach it now.
  PlaceTower({3, -1});
  map().GenNewPath();
  // The second search ignores the towers altogether, not just the two at the end: the path crosses
  // (1, 0), where the first tower stands.
  EXPECT_EQ(Of(map().paths.At({0, 0})->path), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, -1}, {3, -2}}));
}

TEST_F(MapTest, GenNewPathWithoutAnyPathChangesNothing) {
  // In grid 4 an obstacle separates start and end, so the search without towers fails as well.
  // GenNewPath must neither throw nor drop the MapPath of the start.
  map().Init(14, *config);
  map().GenNewPath();
  EXPECT_TRUE(map().paths.At({0, 0})->path.Empty());
}

TEST_F(MapTest, SetPathInstallsTheListsGivenAndKeepsTheOthers) {
  map().Init(10, *config);
  map().GenNewPath();
  const Cells second = Of(map().paths.At({0, -2})->path);
  core::List<GridPos> cells{{0, 0}, {1, 0}, {1, -1}, {2, -1}, {3, -1}, {3, -2}};
  map().SetPath(Map::PathDictionary{{{0, 0}, cells}});
  // The list is installed as it is, not copied, so the caller and the path share it.
  EXPECT_TRUE(map().paths.At({0, 0})->path.SameAs(cells));
  EXPECT_EQ(map().paths.At({0, 0})->pathIndexMap.At({1, -1}), 2);
  EXPECT_EQ(Of(map().paths.At({0, -2})->path), second);
  // No dictionary means nothing to install; the paths set before stay.
  map().SetPath(std::nullopt);
  EXPECT_TRUE(map().paths.At({0, 0})->path.SameAs(cells));
}

TEST_F(MapTest, TilesShowEveryInstalledPathNotOnlyTheListsGiven) {
  map().Init(10, *config);
  map().GenNewPath();
  // The lower path runs along the bottom row; its inner cells carry tiles.
  ASSERT_EQ(Of(map().paths.At({0, -2})->path), (Cells{{0, -2}, {1, -2}, {2, -2}, {3, -2}}));
  // The search had led this start along the top row. The new list turns down at (1, 0), so (2, 0)
  // is on no path any more.
  map().SetPath(Map::PathDictionary{{{0, 0}, {{0, 0}, {1, 0}, {1, -1}, {2, -1}, {3, -1}, {3, -2}}}});
  const auto& tiles = map().autoTilePath->pathViews;
  EXPECT_TRUE(tiles.ContainsKey({1, -1}));  // the list given
  // (2, -2) belongs to the start left out of the call. Drawing the tiles from the argument alone
  // would lose it.
  EXPECT_TRUE(tiles.ContainsKey({2, -2}));  // the path kept
  EXPECT_FALSE(tiles.ContainsKey({2, 0}));  // the path replaced
  // (1, -2) has its neighbours on the path at (0, -2) and (2, -2), so its tile joins left and
  // right.
  EXPECT_EQ(tiles.At({1, -2})->value, AutoTilePath::Dir::LeftRight);

  map().SetPathBlink(true);
  EXPECT_TRUE(map().autoTilePath->IsBlinking());
  map().SetPathBlink(false);
  EXPECT_FALSE(map().autoTilePath->IsBlinking());
}

TEST_F(MapTest, SetPathRefusesAnyBadListAndInstallsNone) {
  map().Init(10, *config);
  map().GenNewPath();
  const Cells first = Of(map().paths.At({0, 0})->path);
  const Cells second = Of(map().paths.At({0, -2})->path);
  // A valid detour over the middle row. It differs from the searched path along the bottom, so
  // installing it too early would show in the comparison with second.
  const core::List<GridPos> good{{0, -2}, {0, -1}, {1, -1}, {2, -1}, {2, -2}, {3, -2}};
  struct Case {
    const char* fault;
    GridPos start;
    core::List<GridPos> cells;
  };
  // In order: a key that is an ordinary cell, an empty list, a cell visited twice, a jump from (1,
  // 0) to (3, 0), and a diagonal step.
  for (const Case& c : {Case{"is not a start cell", {1, 0}, {{1, 0}, {2, 0}}},
                        Case{"has no cells", {0, 0}, {}},
                        Case{"visits (1, 0) twice", {0, 0}, {{0, 0}, {1, 0}, {1, -1}, {1, 0}}},
                        Case{"which are not neighbours", {0, 0}, {{0, 0}, {1, 0}, {3, 0}}},
                        Case{"which are not neighbours", {0, 0}, {{0, 0}, {1, -1}}}}) {
    // The good list comes first: it must not be installed either.
    const Map::PathDictionary paths{{{0, -2}, good}, {c.start, c.cells}};
    try {
      map().SetPath(paths);
      ADD_FAILURE() << "accepted a path that " << c.fault;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
    }
    EXPECT_EQ(Of(map().paths.At({0, 0})->path), first) << c.fault;
    EXPECT_EQ(Of(map().paths.At({0, -2})->path), second) << c.fault;
  }
}

TEST_F(MapTest, BadSavedPathsAreLoggedAndTheSearchedOnesStay) {
  map().Init(10, *config);
  map().GenNewPath();
  const Cells first = Of(map().paths.At({0, 0})->path);
  BattleInfo info;
  // A saved cell (x, y) is the number y - 100 * x, so (3, 0) is -300 and (1, -1) is -101.
  info.paths = core::List<core::List<std::int32_t>>{{0, -100, -300}};  // (0, 0), (1, 0), (3, 0)
  // SetPath throws on such a list, but here the failure becomes a log line and a false result, so
  // a bad save leaves the battle with its searched paths.
  EXPECT_FALSE(map().SetSavedPath(info));
  EXPECT_EQ(console.Count("saved paths ignored: Map.SetPath: the path from (0, 0) steps from (1, 0) to (3, 0)"), 1u);
  EXPECT_EQ(Of(map().paths.At({0, 0})->path), first);

  info.paths = core::List<core::List<std::int32_t>>{{0, -100, -101}};
  // The list stops at (1, -1), short of the end at (3, -2). Steps between neighbours from a start
  // cell are enough for it to be accepted.
  EXPECT_TRUE(map().SetSavedPath(info));
  EXPECT_EQ(Of(map().paths.At({0, 0})->path), (Cells{{0, 0}, {1, 0}, {1, -1}}));
}

TEST_F(MapTest, PrintPathChangesNothing) {
  map().Init(10, *config);
  map().GenNewPath();
  // Printing has to read the path without altering it, so the cells are compared with this copy
  // afterwards.
  const Cells first = Of(map().paths.At({0, 0})->path);
  map().PrintPath();
  EXPECT_EQ(console.Count("path from (0, 0):"), 1u);
  EXPECT_EQ(Of(map().paths.At({0, 0})->path), first);
}

}  // namespace
