/*
 * Checks how grid paths become road tiles. The sides by which paths pass through a cell are
 * gathered into one mask, the mask selects a variant, and a tile object is taken from the pool
 * named after the style and variant. The fixture fills the pools of style 1, and the tests read
 * the variant back from the object's name. Redrawing with the same view returns the old tiles to
 * their pools, while blinking runs as a routine on a shared runner that engine frames move
 * forward.
 */
#include "battle/map/auto_tile_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/routine_runner.h"
#include "battle/pool/ez_pool.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/object_template.h"
#include "platform/engine/random_source.h"
#include "platform/engine/sprite_renderer.h"

namespace {

using engine::SceneObject;
using Cells = core::List<GridPos>;

// Pools "road_1_1" .. "road_1_21"; each tile carries a sprite.
class AutoTilePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    EzPool::Create();
    // Covers variants 1 to 21, the same numbers the table of sides below expects. The sprite
    // renderer is there for the blinking test, which reads its alpha.
    for (int v = 1; v <= 21; ++v) {
      const std::string name = "road_1_" + std::to_string(v);
      EzPool::AddPool(std::make_shared<PoolInfo>(
          name, std::make_shared<engine::ObjectTemplate>(name, [](SceneObject& root) {
            root.AddComponent<engine::SpriteRenderer>();
          }), 0, false));
    }
    root_ = SceneObject::Create("Roads");
  }
  void TearDown() override {
    EzPool::instance.reset();
    engine::App::Reset();
  }

  // The variant shown at a cell, 0 for none.
  int VariantAt(const AutoTilePath& tiles, GridPos cell) {
    const auto* tile = tiles.pathViews.Find(cell);
    // A cell without a view and a view without an object both count as no tile.
    if (tile == nullptr || !(*tile)->go) return 0;
    // The number follows the prefix, so road_1_12 gives 12; this works for style 1 only.
    return std::stoi((*tile)->go->Name().substr(std::string("road_1_").size()));
  }

  engine::ConsoleCapture console_;
  SceneObject* root_ = nullptr;
};

// Up is positive y. Any letter other than U, D and L means right.
GridPos Beside(char side) {
  switch (side) {
    case 'U': return {0, 1};
    case 'D': return {0, -1};
    case 'L': return {-1, 0};
    default: return {1, 0};
  }
}

TEST_F(AutoTilePathTest, EveryCombinationOfSidesGetsItsTile) {
  struct Case {
    const char* sides;  // the paths through (0, 0) enter and leave by these
    AutoTilePath::Dir mask;
    std::set<int> variants;
  };
  using D = AutoTilePath::Dir;
  const Case cases[] = {
      {"RD", D::RightDown, {1}},
      {"LRD", D::LeftRightDown, {2}},
      {"LD", D::LeftDown, {3}},
      {"URD", D::UpRightDown, {4}},
      {"LURD", D::LeftUpRightDown, {5}},
      {"LUD", D::LeftUpDown, {6}},
      {"UR", D::UpRight, {7}},
      {"LUR", D::LeftUpRight, {8}},
      {"LU", D::LeftUp, {9}},
      {"LR", D::LeftRight, {10, 11, 12, 13, 14, 15}},
      {"UD", D::UpDown, {16, 17, 18, 19, 20, 21}},
  };
  AutoTilePath tiles;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sides);
    const std::string sides = c.sides;
    // One path through the first two sides, a second one through the others.
    std::vector<Cells> paths{Cells{Beside(sides[0]), {0, 0}, Beside(sides[1])}};
    // For LURD the paths run left to up, right to left and down to left, which together touch all
    // four sides of the middle cell.
    for (std::size_t i = 2; i < sides.size(); ++i) paths.push_back(Cells{Beside(sides[i]), {0, 0}, Beside(sides[0])});
    std::set<int> seen;
    // Straight pieces choose among six variants at random, so many seeds are tried to see each of
    // them. Fixed seeds keep the outcome repeatable, and comparing whole sets catches missing and
    // stray variants alike.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      engine::RandomSource::Shared().Seed(seed);
      tiles.GenPathView(paths, root_, 1);
      ASSERT_EQ(tiles.pathViews.Count(), 1u);
      EXPECT_EQ(tiles.pathViews.At({0, 0})->value, c.mask);
      seen.insert(VariantAt(tiles, {0, 0}));
    }
    EXPECT_EQ(seen, c.variants);
  }
}

TEST_F(AutoTilePathTest, DrawsInnerCellsUnderTheRootAndReturnsThemOnRedraw) {
  AutoTilePath tiles;
  const Cells bend{{0, 0}, {1, 0}, {2, 0}, {2, -1}, {2, -2}};
  tiles.GenPathView({bend}, root_, 1);

  // The first and last cells get no tile. The path enters (2, 0) from the left and leaves
  // downwards, hence variant 3 there.
  EXPECT_EQ(tiles.pathViews.Keys(), (std::vector<GridPos>{{1, 0}, {2, 0}, {2, -1}}));
  EXPECT_EQ(tiles.pathViews.At({1, 0})->value, AutoTilePath::Dir::LeftRight);
  EXPECT_EQ(VariantAt(tiles, {2, 0}), 3);
  EXPECT_EQ(tiles.pathViews.At({2, -1})->value, AutoTilePath::Dir::UpDown);
  // Kept across the redraw, to check that this same object went back to its pool.
  SceneObject* corner = tiles.pathViews.At({2, 0})->go.Get();
  EXPECT_EQ(corner->Parent(), root_);
  EXPECT_EQ(corner->GetTransform().Position(), engine::Vector3(2, -4, 0));
  EXPECT_EQ(root_->ChildCount(), 3u);

  // A reversal leaves a single side: no tile for that cell.
  tiles.GenPathView({Cells{{1, 0}, {0, 0}, {1, 0}}}, root_, 1);
  EXPECT_FALSE(corner->ActiveFlag());
  EXPECT_TRUE(corner->GetComponent<PoolObject>()->isPooled);
  EXPECT_EQ(tiles.pathViews.At({0, 0})->value, AutoTilePath::Dir::Right);
  EXPECT_EQ(VariantAt(tiles, {0, 0}), 0);

  // A style without pools: the cells are there, with no objects.
  tiles.GenPathView({bend}, root_, 7);
  EXPECT_EQ(tiles.pathViews.Count(), 3u);
  EXPECT_EQ(VariantAt(tiles, {2, 0}), 0);
  // Only the corner has a predictable name; the two straight cells pick one of six.
  EXPECT_EQ(console_.Count("Invalid pool name specified: road_7_3"), 1u);
}

TEST_F(AutoTilePathTest, SidesAreSeenFromTheTargetCell) {
  // The first cell is the neighbour and the second the one it is seen from.
  EXPECT_EQ(AutoTilePath::GetDir({0, -1}, {0, 0}), AutoTilePath::Dir::Down);
  EXPECT_EQ(AutoTilePath::GetDir({0, 1}, {0, 0}), AutoTilePath::Dir::Up);
  EXPECT_EQ(AutoTilePath::GetDir({-1, 0}, {0, 0}), AutoTilePath::Dir::Left);
  EXPECT_EQ(AutoTilePath::GetDir({1, 0}, {0, 0}), AutoTilePath::Dir::Right);
}

// The shared routine runner lives until the engine resets, once per process: every blinking
// check is in this one test.
TEST_F(AutoTilePathTest, BlinkingPulsesTheTilesAndStopsOpaque) {
  auto tiles = std::make_unique<AutoTilePath>();
  tiles->GenPathView({Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, root_, 1);
  auto alphaAt = [&](GridPos cell) {
    return tiles->pathViews.At(cell)->go->GetComponent<engine::SpriteRenderer>()->Alpha();
  };
  tiles->SetPathBlink(true);
  // A repeated switch-on must not start a second routine, which would double the pulse speed.
  tiles->SetPathBlink(true);
  Halvern::RoutineRunner* runner = Halvern::RoutineRunner::Instance();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->RunningRoutineCount(), 1u);
  EXPECT_EQ(alphaAt({1, 0}), 1);

  engine::App::Frame(0.1f);
  engine::App::Frame(0.2f);
  // The value grows by 5 a second, here to 1.5. Alpha is (sin(1.5) + 3) / 4, about 0.999, and
  // swings between 0.5 and 1.
  const float value = 5 * 0.1f + 5 * 0.2f;
  EXPECT_FLOAT_EQ(tiles->blinkValue, value);
  EXPECT_FLOAT_EQ(alphaAt({1, 0}), (std::sin(value) + 3) / 4);
  EXPECT_FLOAT_EQ(alphaAt({2, 0}), alphaAt({1, 0}));
  EXPECT_LT(alphaAt({1, 0}), 1);

  // Tiles that go back to the pool while faded return opaque.
  SceneObject* faded = tiles->pathViews.At({1, 0})->go.Get();
  tiles->GenPathView({Cells{{5, 0}, {5, 1}, {5, 2}}}, root_, 1);
  EXPECT_EQ(faded->GetComponent<engine::SpriteRenderer>()->Alpha(), 1);
  // Blinking carries on over a redraw, so the new tiles fade as well.
  engine::App::Frame(0.1f);
  EXPECT_LT(alphaAt({5, 1}), 1);

  tiles->SetPathBlink(false);
  EXPECT_EQ(alphaAt({5, 1}), 1);
  EXPECT_FALSE(tiles->IsBlinking());
  EXPECT_EQ(tiles->blinkValue, 0);
  engine::App::Frame(0.1f);
  EXPECT_EQ(alphaAt({5, 1}), 1);
  EXPECT_EQ(runner->RunningRoutineCount(), 0u);

  // A path view that goes away takes its blinking with it.
  tiles->SetPathBlink(true);
  // Destroyed while still blinking; the frame below would run the routine on a dead object if it
  // had not been stopped.
  tiles.reset();
  EXPECT_EQ(runner->RunningRoutineCount(), 0u);
  engine::App::Frame(0.1f);
}

}  // namespace
