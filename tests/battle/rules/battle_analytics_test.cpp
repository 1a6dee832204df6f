#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/base/battle_event.h"
#include "battle/rules/battle_analytics.h"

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
  EXPECT_EQ(report[0].damageRate, 0.75f);
  EXPECT_EQ(report[1].id, 5);
  EXPECT_FALSE(report[1].isTower);
  EXPECT_EQ(report[1].damage, "100");
  EXPECT_EQ(report[1].damageRate, 0.25f);

  hub->DispatchWaveStart();
  EXPECT_EQ(analytics.GetDamageAnalytics().Count(), 0u);
  hub->DispatchDamage(3, true, 0);
  EXPECT_TRUE(std::isnan(analytics.GetDamageAnalytics()[0].damageRate));
}

TEST(BattleAnalyticsTest, UnsubscribesWhenDestroyed) {
  auto hub = std::make_shared<BattleEvent>();
  { BattleAnalytics analytics(hub); }
  EXPECT_TRUE(hub->DamageEvent.Empty());
  EXPECT_TRUE(hub->WaveStartEvent.Empty());
}

}  // namespace
