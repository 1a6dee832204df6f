/*
 * Feeds damage and wave-start events through a BattleEvent hub and checks the report that
 * BattleAnalytics builds from them. The analytics object has no input of its own: it subscribes to
 * the hub when constructed, adds up what the hub dispatches, and GetDamageAnalytics turns the
 * running sums into entries with a text total and a share of the whole. A wave start clears the
 * sums, and destruction must remove both subscriptions.
 */
#include <gtest/gtest.h>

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
  // Attacker 12 dealt 200 + 100 = 300 of 400 in all, so its share is 0.75; its second hit adds to
  // the first entry and does not move it.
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
  hub->DispatchDamage(4, false, 0);
  const auto zero = analytics.GetDamageAnalytics();
  ASSERT_EQ(zero.Count(), 2u);
  EXPECT_EQ(zero[0].damageRate, 0.0f) << "a wave without damage gives shares of 0, not NaN";
  EXPECT_EQ(zero[1].damageRate, 0.0f);
}

TEST(BattleAnalyticsTest, SumsThirtyDigitDamageExactlyAndKeysTowersAndGodsByIdAlone) {
  auto hub = std::make_shared<BattleEvent>();
  BattleAnalytics analytics(hub);
  const auto big = core::BigInteger::Parse("123456789012345678901234567890");
  for (int i = 0; i < 3; ++i) hub->DispatchDamage(7, true, big);
  hub->DispatchDamage(7, false, 1);  // god 7 adds to tower type 7's entry, which stays a tower
  hub->DispatchDamage(9, false, big);
  const auto report = analytics.GetDamageAnalytics();
  ASSERT_EQ(report.Count(), 2u);
  EXPECT_EQ(report[0].damage, "370370367037037036703703703671");
  EXPECT_TRUE(report[0].isTower);
  EXPECT_FLOAT_EQ(report[0].damageRate, 0.75f);
  EXPECT_FLOAT_EQ(report[1].damageRate, 0.25f);
}

TEST(BattleAnalyticsTest, UnsubscribesWhenDestroyed) {
  // The hub outlives the inner scope on purpose: a handler left in either event would later be
  // called on a destroyed object.
  auto hub = std::make_shared<BattleEvent>();
  { BattleAnalytics analytics(hub); }
  EXPECT_TRUE(hub->DamageEvent.Empty());
  EXPECT_TRUE(hub->WaveStartEvent.Empty());
}

}  // namespace
