// Map pictures: cells in their brush colours at known pixels, the searched path drawn through
// its cells, refusals of grids that cannot be drawn.
#include "battle/lab/map_picture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/base/battle_info.h"
#include "battle/battle.h"
#include "battle/lab/board_colours.h"
#include "battle/map.h"
#include "platform/engine/app.h"
#include "table/config.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

namespace {

// Grid 1 (4 x 3): start top left, an obstacle, the end bottom right. Grid 2: 11 values for 4 x 3.
std::shared_ptr<Config> Tables() {
  TableFileBuilder builder;
  builder.Add("LevelWorldMap", ParseTableJson(R"([
      {"Id": 1, "SizeX": 4, "SizeY": 3, "MapStr": [8, 0, 0, 0,  1, 1, 1, 0,  0, 0, 0, 9]},
      {"Id": 2, "SizeX": 4, "SizeY": 3, "MapStr": [8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9]}])", "LevelWorldMap"),
              "LevelWorldMap");
  builder.Add("LevelWorld", ParseTableJson(R"([
      {"Id": 10, "Style": 1, "MapId": 1, "Levels": [101], "AdditionHp": ["1"], "Gold": "1"},
      {"Id": 11, "Style": 1, "MapId": 2, "Levels": [111], "AdditionHp": ["1"], "Gold": "1"}])", "LevelWorld"),
              "LevelWorld");
  return Config::Load(builder.Finish());
}

class MapPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    config = Tables();
    ASSERT_NE(config, nullptr);
    battle = Battle::Create(BattleInfo{});
  }
  void TearDown() override {
    battle.reset();
    engine::App::Reset();
  }
  // A pixel inside the cell, clear of the grid lines and of a path line through its centre.
  picture::Rgba CellColour(picture::Canvas& canvas, const BoardLayout& layout, GridPos cell) {
    const picture::Point corner = layout.CellCorner(cell);
    return canvas.PixelAt(static_cast<int>(corner.x) + 3, static_cast<int>(corner.y) + 3);
  }
  picture::Rgba CentreColour(picture::Canvas& canvas, const BoardLayout& layout, GridPos cell) {
    const picture::Point centre = layout.CellCentre(cell);
    return canvas.PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y));
  }

  std::shared_ptr<Config> config;
  std::shared_ptr<Battle> battle;
};

TEST_F(MapPictureTest, CellsShowTheirBrushAndThePathRunsThroughItsCells) {
  Map& map = *battle->map;
  map.Init(10, *config);
  map.GenNewPath();
  ASSERT_EQ(map.paths.Count(), 1u);
  const auto canvas = DrawMapPicture(map, "level 10", 20);
  const BoardLayout layout = LayoutOf(map, 20);
  EXPECT_EQ(canvas->Width(), 80);
  EXPECT_EQ(canvas->Height(), BoardLayout::kCaptionHeight + 60);

  EXPECT_EQ(CellColour(*canvas, layout, {0, 0}), board_colours::kStart);
  EXPECT_EQ(CellColour(*canvas, layout, {1, -1}), board_colours::kObstacle);
  EXPECT_EQ(CellColour(*canvas, layout, {3, -2}), board_colours::kEnd);
  EXPECT_EQ(CellColour(*canvas, layout, {0, -2}), board_colours::kEmpty);
  // The only way round the wall: along the top row, down the right column.
  for (GridPos cell : {GridPos{1, 0}, GridPos{3, 0}, GridPos{3, -1}, GridPos{3, -2}}) {
    EXPECT_EQ(CentreColour(*canvas, layout, cell), board_colours::OfPath(0)) << cell.ToString();
  }
  EXPECT_EQ(CentreColour(*canvas, layout, {0, -2}), board_colours::kEmpty);  // off the path
  EXPECT_EQ(canvas->PixelAt(1, 1), board_colours::kCaption);
}

TEST_F(MapPictureTest, GridsThatCannotBeDrawnAreRefused) {
  Map& map = *battle->map;
  map.Init(11, *config);  // a grid of the wrong length is empty
  EXPECT_THROW(DrawMapPicture(map, "empty"), std::invalid_argument);
  map.Init(10, *config);
  EXPECT_THROW(DrawMapPicture(map, "too big", 8192), std::invalid_argument);
  EXPECT_THROW(DrawMapPicture(map, "no pixels", 0), std::invalid_argument);
}

}  // namespace
