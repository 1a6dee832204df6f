// Battle pictures: towers, monsters and their life bars where the battle has them; life
// fractions of any size.
#include "battle/lab/battle_picture.h"

#include <gtest/gtest.h>

#include "battle/base/battle_info.h"
#include "battle/battle.h"
#include "battle/lab/board_colours.h"
#include "battle/map.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "platform/engine/app.h"
#include "table/config.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

namespace {

// One 4 x 3 grid, listed row by row from the top left, and a level 10 that uses it. Cell (x, -y)
// is value y * 4 + x, so the tower's cell (1, -1) is value 5 and the monster's cell (2, -2) is
// value 10, both 0.
std::shared_ptr<Config> Tables() {
  TableFileBuilder builder;
  builder.Add("LevelWorldMap", ParseTableJson(R"([{"Id": 1, "SizeX": 4, "SizeY": 3, "MapStr": [8, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 9]}])", "LevelWorldMap"),
              "LevelWorldMap");
  builder.Add("LevelWorld", ParseTableJson(R"([{"Id": 10, "Style": 1, "MapId": 1, "Levels": [101], "AdditionHp": ["1"], "Gold": "1"}])", "LevelWorld"),
              "LevelWorld");
  return Config::Load(builder.Finish());
}

TEST(BattlePictureTest, LifeFractionsOfAnySize) {
  using core::BigInteger;
  struct Case {
    const char* life;
    const char* max;
    double fraction;
  };
  // No life, negative life and a maximum of zero all give 0, and life above the maximum is capped,
  // so 12 of 10 gives 1.
  const Case cases[] = {{"0", "10", 0}, {"-5", "10", 0}, {"5", "0", 0}, {"10", "10", 1}, {"12", "10", 1}, {"1", "4", 0.25},
                        {"25", "100", 0.25}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LifeFraction(BigInteger::Parse(c.life), BigInteger::Parse(c.max)), c.fraction) << c.life;
  // Ten to the power 400 is beyond the range of a double, so turning each number into one before
  // dividing would lose the quarter.
  const BigInteger huge = BigInteger::Parse("1" + std::string(400, '0'));
  EXPECT_DOUBLE_EQ(LifeFraction(huge, huge * BigInteger(4)), 0.25);
}

TEST(BattlePictureTest, TowersAndMonstersWithTheirLifeBars) {
  engine::App::Reset();
  const auto config = Tables();
  // Stops the test here, because the tables are dereferenced below.
  ASSERT_NE(config, nullptr);
  auto battle = Battle::Create(BattleInfo{});
  battle->map->Init(10, *config);
  auto tower = std::make_shared<Tower>(battle, 1);
  tower->gridPos = {1, -1};
  tower->towerKind = TowerKind::Melee;
  battle->towers.Add(tower);
  auto monster = std::make_shared<Monster>(battle, nullptr);
  monster->pos = {2, 0, -2};  // the centre of cell (2, -2)
  monster->life = core::BigInteger(1);
  monster->maxLife = core::BigInteger(4);
  battle->monsters.Add(monster);

  const auto canvas = DrawBattlePicture(*battle, "wave 1", 40);
  // Must use the cell size and grid of the drawn picture, or the sampled points would miss the
  // units.
  const BoardLayout layout{40, 4, 3};
  const picture::Point towerAt = layout.CellCentre({1, -1});
  EXPECT_EQ(canvas->PixelAt(static_cast<int>(towerAt.x) + 10, static_cast<int>(towerAt.y) + 10), board_colours::kMelee);
  const picture::Point monsterAt = layout.CellCentre({2, -2});
  EXPECT_EQ(canvas->PixelAt(static_cast<int>(monsterAt.x), static_cast<int>(monsterAt.y)), board_colours::kMonster);
  // The bar spans 24 pixels from x - 12, a quarter of it green.
  const int barRow = static_cast<int>(monsterAt.y - 40 * 0.45) + 1;
  // A quarter of 24 pixels is 6, so green runs from x - 12 to x - 6: x - 10 falls in it and x + 6
  // in the lost part.
  EXPECT_EQ(canvas->PixelAt(static_cast<int>(monsterAt.x) - 10, barRow), board_colours::kLifeLeft);
  EXPECT_EQ(canvas->PixelAt(static_cast<int>(monsterAt.x) + 6, barRow), board_colours::kLifeLost);
  // A dead monster is not drawn.
  monster->SetIsDead(true);
  const auto after = DrawBattlePicture(*battle, "wave 1", 40);
  // With the monster gone, its cell shows the plain colour of its grid value.
  EXPECT_EQ(after->PixelAt(static_cast<int>(monsterAt.x), static_cast<int>(monsterAt.y)), board_colours::kEmpty);
  // The battle is let go before the engine state it was made under is reset.
  battle.reset();
  engine::App::Reset();
}

}  // namespace
