// Damage statistics of the current wave: sums the battle's damage events per attacker and
// reports each attacker's total and share. A wave start clears them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "battle/base/battle_event.h"
#include "core/big_integer.h"
#include "core/dictionary.h"
#include "core/list.h"

class BattleAnalytics {
 public:
  class Damage {
   public:
    std::int32_t id = 0;
    bool isTower = false;
    core::BigInteger damage;
  };

  struct DamageInfo {
    std::int32_t id = 0;
    bool isTower = false;
    // Decimal text of the attacker's total.
    std::string damage;
    // The attacker's share of the wave's total damage (0 when the total is 0).
    float damageRate = 0;
  };

  // Subscribes to the hub's DamageEvent and WaveStartEvent until destroyed.
  explicit BattleAnalytics(std::shared_ptr<BattleEvent> battleEvent);
  ~BattleAnalytics();
  BattleAnalytics(const BattleAnalytics&) = delete;
  BattleAnalytics& operator=(const BattleAnalytics&) = delete;

  // Attacker id to its sums, in order of first damage. Tower type ids and god ids share one key
  // space.
  core::Dictionary<std::int32_t, std::shared_ptr<Damage>> damages;

  void OnDamage(std::int32_t id, bool isTower, const core::BigInteger& value);
  void OnWaveStart() { damages.Clear(); }
  core::List<DamageInfo> GetDamageAnalytics() const;

 private:
  std::shared_ptr<BattleEvent> battleEvent_;
  core::Event<>::Id damageHandler_;
  core::Event<>::Id waveStartHandler_;
};
