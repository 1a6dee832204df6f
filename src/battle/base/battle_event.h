// The battle's event hub towards the scripts. Each event is multicast (handlers run in the order
// they were added); the Dispatch operations raise them, and raising one without handlers does
// nothing.
#pragma once

#include <cstdint>

#include "core/big_integer.h"
#include "core/event.h"

class BattleEvent {
 public:
  // Gold gained by killing a monster.
  core::Event<const core::BigInteger&> AddGoldEvent;
  // true for a win, false for a loss.
  core::Event<bool> GameOverEvent;
  core::Event<> KillEnemyEvent;
  // A new best: level id * 100 + wave.
  core::Event<std::int32_t> PveBestEvent;
  core::Event<bool> RainbowEvent;
  // Remaining share of its path of the most advanced monster: 1 with none on a path.
  core::Event<float> MonsterThreat;
  // Attacker id (tower type or god id), whether it is a tower, and the damage dealt.
  core::Event<std::int32_t, bool, const core::BigInteger&> DamageEvent;
  core::Event<> WaveStartEvent;
  core::Event<std::int32_t> MonsterSpawned;

  void DispatchAddGoldEvent(const core::BigInteger& addedGold) { AddGoldEvent.Raise(addedGold); }
  void DispatchGameOver(bool win) { GameOverEvent.Raise(win); }
  void DispatchKillEnemy() { KillEnemyEvent.Raise(); }
  void DispatchPveBest(std::int32_t best) { PveBestEvent.Raise(best); }
  void DispatchRainbow(bool get) { RainbowEvent.Raise(get); }
  void DispatchMonsterThreat(float dist) { MonsterThreat.Raise(dist); }
  void DispatchDamage(std::int32_t id, bool isTower, const core::BigInteger& value) {
    DamageEvent.Raise(id, isTower, value);
  }
  void DispatchWaveStart() { WaveStartEvent.Raise(); }
  void DispatchMonsterSpawned(std::int32_t monsterId) { MonsterSpawned.Raise(monsterId); }
};
