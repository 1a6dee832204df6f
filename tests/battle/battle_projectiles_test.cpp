/*
 * Tests the projectile pass and the creation of projectiles by kind name. The first test lets a
 * projectile add another and destroy itself while the manager walks its list; the second builds
 * the plain kind and compares it with its host and target. Both refuse a projectile without a
 * host.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/projectiles/projectile_kinds.h"
#include "battle_fixture.h"

namespace {

TEST_F(BattleTest, ProjectilesAddedDuringTheirPassAreSteppedAndTheDeadDropped) {
  class Splitting : public MovingBullet {
   public:
    using MovingBullet::MovingBullet;
    void Update() override {
      MovingBullet::Update();
      if (steps == 1) {
        child = std::make_shared<MovingBullet>(host, nullptr);
        battle.lock()->bulletMgr->bullets.Add(child);
        Destroy();
      }
    }
    std::shared_ptr<MovingBullet> child;
  };
  auto host = std::make_shared<Unit>(battle);
  auto parent = std::make_shared<Splitting>(host, nullptr);
  // The child joins the list during its parent's first step and must still get one step in the
  // same Update, after which the parent is gone.
  battle->bulletMgr->bullets.Add(parent);
  battle->bulletMgr->Update();
  ASSERT_TRUE(parent->child);
  EXPECT_EQ(parent->child->steps, 1);
  EXPECT_EQ(battle->bulletMgr->bullets.Items(), (std::vector<std::shared_ptr<Bullet>>{parent->child}));
  EXPECT_THROW(MovingBullet(nullptr, nullptr), std::invalid_argument);
}

}  // namespace

TEST_F(BattleTest, ProjectileKindsMakeThePlainProjectileFromTheHost) {
  const ProjectileKinds& kinds = BattleProjectileKinds();
  // The comparison is ordered, so a new kind must go in at its sorted place.
  EXPECT_EQ(kinds.Names(), (std::vector<std::string>{"Bullet", "EmptyBullet", "LightningChain", "Linear", "Spring",
                                                      "Trace", "TracePath", "YanYueZhan"}));
  auto host = std::make_shared<Unit>(battle);
  host->pos = {2, 0, -3};
  auto target = std::make_shared<Unit>(battle);

  std::shared_ptr<Bullet> bullet = kinds.Create("Bullet", host, target, nullptr, nullptr);
  EXPECT_EQ(bullet->host, host);
  EXPECT_EQ(bullet->target, target);
  EXPECT_EQ(bullet->battle.lock(), battle);
  EXPECT_EQ(bullet->pos, host->pos);
  EXPECT_THROW(kinds.Create("Bullet", nullptr, target, nullptr, nullptr), std::invalid_argument);
}
