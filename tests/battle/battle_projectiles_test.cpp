#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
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
  battle->bulletMgr->bullets.Add(parent);
  battle->bulletMgr->Update();
  ASSERT_TRUE(parent->child);
  EXPECT_EQ(parent->child->steps, 1);
  EXPECT_EQ(battle->bulletMgr->bullets.Items(), (std::vector<std::shared_ptr<Bullet>>{parent->child}));
  EXPECT_THROW(MovingBullet(nullptr, nullptr), std::invalid_argument);
}

}  // namespace

TEST_F(BattleTest, ProjectileKindsMakeThePlainProjectileFromTheHost) {
  ProjectileKinds kinds("projectile kind");
  RegisterProjectileKinds(kinds);
  auto host = std::make_shared<Unit>(battle);
  host->pos = {2, 0, -3};
  auto target = std::make_shared<Unit>(battle);

  std::shared_ptr<Bullet> bullet = kinds.Create("Bullet", host, target);
  EXPECT_EQ(bullet->host, host);
  EXPECT_EQ(bullet->target, target);
  EXPECT_EQ(bullet->battle.lock(), battle);
  EXPECT_EQ(bullet->pos, host->pos);
  EXPECT_THROW(kinds.Create("Bullet", nullptr, target), std::invalid_argument);
}
