/*
 * Checks the event hub through which battle code reports to its listeners, with no battle or
 * engine involved. Handlers are added to a hub's events, the Dispatch methods are called, and what
 * the handlers noted is compared as one ordered list. That shows the payload and the order, and
 * also that no dispatch reaches a neighbouring event.
 */
#include "battle/base/battle_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BattleEventTest, EachDispatchRaisesItsOwnEventWithItsPayload) {
  // Every handler writes to the same list with its own label, so an event raised twice or by the
  // wrong dispatch would change the list.
  BattleEvent hub;
  std::vector<std::string> seen;
  hub.AddGoldEvent.Add([&](const core::BigInteger& gold) { seen.push_back("gold " + gold.ToString()); });
  hub.GameOverEvent.Add([&](bool win) { seen.push_back(win ? "won" : "lost"); });
  hub.KillEnemyEvent.Add([&] { seen.push_back("kill"); });
  hub.PveBestEvent.Add([&](std::int32_t best) { seen.push_back("best " + std::to_string(best)); });
  hub.RainbowEvent.Add([&](bool get) { seen.push_back(get ? "rainbow got" : "rainbow missed"); });
  hub.MonsterThreat.Add([&](float dist) { seen.push_back("threat " + std::to_string(dist)); });
  hub.DamageEvent.Add([&](std::int32_t id, bool isTower, const core::BigInteger& value) {
    seen.push_back("damage " + std::to_string(id) + (isTower ? " tower " : " god ") + value.ToString());
  });
  hub.WaveStartEvent.Add([&] { seen.push_back("wave"); });
  hub.MonsterSpawned.Add([&](std::int32_t id) { seen.push_back("spawned " + std::to_string(id)); });

  // Larger than a signed 64-bit integer can hold, so the amount must travel as a big integer all
  // the way.
  hub.DispatchAddGoldEvent(core::BigInteger::Parse("12345678901234567890"));
  hub.DispatchGameOver(false);
  hub.DispatchKillEnemy();
  hub.DispatchPveBest(307);
  hub.DispatchRainbow(true);
  // A quarter is exact in binary, and std::to_string prints six decimals, which gives "0.250000".
  hub.DispatchMonsterThreat(0.25f);
  hub.DispatchDamage(12, true, 300);
  hub.DispatchDamage(5, false, 100);
  hub.DispatchWaveStart();
  hub.DispatchMonsterSpawned(56);
  EXPECT_EQ(seen, (std::vector<std::string>{"gold 12345678901234567890", "lost", "kill", "best 307", "rainbow got",
                                            "threat 0.250000", "damage 12 tower 300", "damage 5 god 100", "wave",
                                            "spawned 56"}));
}

TEST(BattleEventTest, HandlersRunInTheOrderAddedAndDispatchWithoutHandlersDoesNothing) {
  BattleEvent hub;
  // Must simply return when nobody has subscribed.
  hub.DispatchGameOver(true);
  hub.DispatchKillEnemy();

  std::vector<int> order;
  hub.KillEnemyEvent.Add([&] { order.push_back(1); });
  // Add returns a token for this one handler; Remove takes it out and leaves the order of the
  // others alone, so the second dispatch adds 1 and 3.
  auto second = hub.KillEnemyEvent.Add([&] { order.push_back(2); });
  hub.KillEnemyEvent.Add([&] { order.push_back(3); });
  hub.DispatchKillEnemy();
  hub.KillEnemyEvent.Remove(second);
  hub.DispatchKillEnemy();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
}

}  // namespace
