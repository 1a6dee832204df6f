/*
 * Tests two helpers of a battle: the damage report and the projectile pass. The report listens to
 * the event hub, adds up damage per attacker and is emptied when a wave starts. The pass steps the
 * projectiles in the manager's list and then removes the dead ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "battle/battle_analytics.h"
#include "battle_fixture.h"

namespace {

TEST(BattleAnalyticsTest, SumsDamagePerAttackerInOrderOfFirstHitUntilTheNextWave) {
  auto hub = std::make_shared<BattleEvent>();
  BattleAnalytics analytics(hub);
  hub->DispatchDamage(12, true, 200);
  hub->DispatchDamage(5, false, 100);
  hub->DispatchDamage(12, true, 100);
  auto report = analytics.GetDamageAnalytics();
  ASSERT_EQ(report.Count(), 2u);
  EXPECT_EQ(report[0].id, 12);
  EXPECT_TRUE(report[0].isTower);
  EXPECT_EQ(report[0].damage, "300");
  // The rate is the attacker's share of all damage: 300 / (300 + 100) = 0.75.
  EXPECT_EQ(report[0].damageRate, 0.75f);
  EXPECT_EQ(report[1].id, 5);
  EXPECT_FALSE(report[1].isTower);
  EXPECT_EQ(report[1].damage, "100");
  EXPECT_EQ(report[1].damageRate, 0.25f);

  hub->DispatchWaveStart();
  EXPECT_EQ(analytics.GetDamageAnalytics().Count(), 0u);
  // With a total of 0 the share is 0 / 0, so the rate is NaN rather than 0.
  hub->DispatchDamage(3, true, 0);
  EXPECT_TRUE(std::isnan(analytics.GetDamageAnalytics()[0].damageRate));
}

TEST(BattleAnalyticsTest, UnsubscribesWhenDestroyed) {
  auto hub = std::make_shared<BattleEvent>();
  { BattleAnalytics analytics(hub); }
  EXPECT_TRUE(hub->DamageEvent.Empty());
  EXPECT_TRUE(hub->WaveStartEvent.Empty());
}

TEST_F(BattleTest, ProjectilesAddedDuringTheirPassAreSteppedAndTheDeadDropped) {
  class Splitting : public MovingBullet {
   public:
    using MovingBullet::MovingBullet;
    void Update() override {
      MovingBullet::Update();
      // Adding to the list while it is being stepped can move its storage, so the pass must not
      // rely on iterators.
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
  // The child was appended during the pass, yet it has already taken one step.
  EXPECT_EQ(parent->child->steps, 1);
  EXPECT_EQ(battle->bulletMgr->bullets.Items(), (std::vector<std::shared_ptr<Bullet>>{parent->child}));
  EXPECT_THROW(MovingBullet(nullptr, nullptr), std::invalid_argument);
}

}  // namespace
