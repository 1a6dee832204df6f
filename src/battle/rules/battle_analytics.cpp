/*
 * Listens to the battle's event hub and keeps one running sum per attacker, from which totals and
 * shares are computed on request. The sums are exact big integers; only the share goes through
 * floating point.
 */
#include "battle/rules/battle_analytics.h"

#include <stdexcept>

BattleAnalytics::BattleAnalytics(std::shared_ptr<BattleEvent> battleEvent) : battleEvent_(std::move(battleEvent)) {
  if (!battleEvent_) throw std::invalid_argument("BattleAnalytics needs the battle's event hub");
  // The handlers capture this, so the destructor has to remove them; the shared pointer keeps the
  // hub alive until then.
  damageHandler_ = battleEvent_->DamageEvent.Add(
      [this](std::int32_t id, bool isTower, const core::BigInteger& value) { OnDamage(id, isTower, value); });
  waveStartHandler_ = battleEvent_->WaveStartEvent.Add([this] { OnWaveStart(); });
}

BattleAnalytics::~BattleAnalytics() {
  battleEvent_->DamageEvent.Remove(damageHandler_);
  battleEvent_->WaveStartEvent.Remove(waveStartHandler_);
}

void BattleAnalytics::OnDamage(std::int32_t id, bool isTower, const core::BigInteger& value) {
  // An empty entry counts as missing and is replaced. An existing one keeps the isTower of its
  // first event.
  if (auto* entry = damages.Find(id); entry != nullptr && *entry) {
    (*entry)->damage += value;
    return;
  }
  auto created = std::make_shared<Damage>();
  created->id = id;
  created->isTower = isTower;
  created->damage = value;
  damages.Set(id, std::move(created));
}

core::List<BattleAnalytics::DamageInfo> BattleAnalytics::GetDamageAnalytics() const {
  core::BigInteger total;
  for (const auto& [id, entry] : damages) {
    if (entry) total += entry->damage;
  }
  // A wave whose damage sums to 0 gives every attacker a share of 0.
  const double totalValue = total.ToDouble();
  // Guards the division: 0 / 0 would give NaN. Otherwise sums of 30 and 10 yield shares of 0.75
  // and 0.25.
  const bool noTotal = total.IsZero();
  core::List<DamageInfo> result;
  for (const auto& [id, entry] : damages) {
    if (!entry) continue;
    result.Add(DamageInfo{entry->id, entry->isTower, entry->damage.ToString(),
                          noTotal ? 0.0f : static_cast<float>(entry->damage.ToDouble() / totalValue)});
  }
  return result;
}
