// The life bar the agent's links put over each pooled monster: found parts, placement, hidden
// until the first hit, following life, back to the pools with the model.
#include <gtest/gtest.h>

#include <memory>

#include "agent_tables.h"
#include "battle/actions.h"
#include "battle/agent/life_bars.h"
#include "battle/base/battle_layer.h"
#include "battle/battle.h"
#include "battle/hud/blood_bar.h"
#include "battle/map.h"
#include "battle/pool/ez_pool.h"
#include "battle/units/monster.h"
#include "battle/units/unit_view.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

// Fixture with a pool set, the life bar links and a battle on level 1 with searched paths. No
// object pool is registered here; each test adds the ones it needs, and their absence is itself a
// case.
class LifeBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    ASSERT_NE(agenttest::Tables(), nullptr);
    pools = EzPool::Create();
    // The links are registered before any monster is spawned, since the bar is put on during the
    // spawn.
    RegisterLifeBarLinks();
    BattleInfo info;
    info.mapId = 1;
    battle = Battle::Create(info);
    battle->map->Init(1);
    battle->map->GenNewPath();
  }
  void TearDown() override {
    // The battle is released before the pools its monsters draw on, and the shared pool instance
    // is cleared so that the next test starts without this one's pools.
    battle.reset();
    EzPool::instance.reset();
    engine::App::Reset();
  }
  void AddPool(const char* name, engine::ObjectTemplate::Builder build) {
    EzPool::AddPool(std::make_shared<PoolInfo>(name, std::make_shared<engine::ObjectTemplate>(name, build), 2, false));
  }
  // Monster 9 has 10 life and uses the "slime" model, which the tests below rely on.
  std::shared_ptr<Monster> Spawn() {
    return battle->UnitActions().SpawnMonster(9, {0, 0}, battle->map->paths.Values().at(0));
  }
  // The bar shows life through the horizontal scale of a part, so this value is the fraction of
  // life left.
  static float Width(const engine::Ref<engine::SceneObject>& part) { return part->GetTransform().LocalScale().x; }

  engine::ConsoleCapture console;
  std::shared_ptr<EzPool> pools;
  std::shared_ptr<Battle> battle;
};

TEST_F(LifeBarTest, ABarFindsItsPartsSitsOverTheHeadAndFollowsLife) {
  AddPool("slime", [](engine::SceneObject&) {});
  // The green part is nested, the red one a direct child.
  AddPool("bloodbar", [](engine::SceneObject& root) {
    // The inner call runs first and makes Frame, which then becomes the parent of Green. The
    // search for parts must therefore go deeper than the root's direct children.
    engine::SceneObject::Create("Green", engine::SceneObject::Create("Frame", &root));
    engine::SceneObject::Create("Red", &root);
  });
  auto monster = Spawn();
  ASSERT_TRUE(monster->view);
  auto* bar = dynamic_cast<BloodBar*>(monster->bloodBar.Get());
  ASSERT_NE(bar, nullptr);
  engine::SceneObject* object = bar->GetSceneObject();
  EXPECT_EQ(object->Parent(), monster->view->GetSceneObject());
  // The bar is a child of the model, so this is an offset from the monster and moves along with
  // it.
  EXPECT_EQ(object->GetTransform().LocalPosition(), engine::Vector3(0, 3, 1.5f));
  EXPECT_EQ(object->Layer(), BattleLayer::battle);
  ASSERT_TRUE(bar->mBloodgreen && bar->mBloodred);
  EXPECT_EQ(bar->mBloodgreen->Name(), "Green");
  EXPECT_EQ(bar->mBloodred->Name(), "Red");
  EXPECT_FALSE(object->ActiveFlag());  // hidden until the first hit

  monster->ChangeLife(core::BigInteger(-4), false);
  EXPECT_TRUE(object->ActiveFlag());
  // 4 of 10 life are gone, so the green part is 6 / 10 = 0.6 wide.
  EXPECT_FLOAT_EQ(Width(bar->mBloodgreen), 0.6f);
  monster->ChangeLife(core::BigInteger(-6), false);
  EXPECT_TRUE(monster->IsDead());
  // The second hit takes the remaining 6, and the bar is hidden again at death. The object can
  // still be read because it goes back to its pool and is not destroyed.
  EXPECT_FALSE(object->ActiveFlag());
}

TEST_F(LifeBarTest, WithoutABarPoolOrAModelTheMonsterStillWalks) {
  // Only the model has a pool, so the monster gets a view but no bar, and losing life must work
  // without one: 10 - 4 leaves 6.
  AddPool("slime", [](engine::SceneObject&) {});
  auto barless = Spawn();
  EXPECT_TRUE(barless->view);
  EXPECT_FALSE(barless->bloodBar);
  barless->ChangeLife(core::BigInteger(-4), false);
  EXPECT_EQ(barless->life, core::BigInteger(6));

  // The second half uses an empty pool set, where not even the model is found.
  EzPool::instance.reset();
  pools = EzPool::Create();
  auto modelless = Spawn();
  EXPECT_FALSE(modelless->view);
  EXPECT_FALSE(modelless->bloodBar);
  // Both monsters are in the battle: what is missing on the visual side does not stop a spawn.
  EXPECT_EQ(battle->monsters.Count(), 2u);
}

}  // namespace
