/*
 * Deals damage over time through a chain of one-shot timers: the constructor schedules the first
 * tick, and each tick schedules the next while buff and carrier live. The critical roll is made
 * once and kept in isCrit for all ticks.
 */
#include "battle/buffs/poison_buff.h"

#include <stdexcept>
#include <utility>

#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_attr.h"
#include "battle/rules/battle_property.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/unit.h"

PoisonBuff::PoisonBuff(const std::shared_ptr<Buff>& buff_, std::shared_ptr<BuffAttr> buffAttr_)
    : BuffAction(buff_, std::move(buffAttr_)) {
  if (!buff_) throw std::invalid_argument("a poison needs its buff");
  ScheduleTick();
  if (auto tower = std::dynamic_pointer_cast<Tower>(buff_->source.lock())) {
    if (tower->towerDef) isCrit = buff_->Owner()->Property().TryCrit(*tower->towerDef);
  }
}

void PoisonBuff::ScheduleTick() {
  auto owner = buff.lock();
  if (!owner) return;
  // The wheel may outlive the action: the tick runs only while the action exists.
  owner->Owner()->battleTimer->TimeOut(1, [this, guard = std::weak_ptr<void>(alive_)] {
    if (!guard.expired()) Poison();
  });
}

void PoisonBuff::Poison() {
  auto owner = buff.lock();
  if (!owner || owner->IsDead()) return;
  const auto carrier = std::dynamic_pointer_cast<Monster>(owner->LiveCarrier());
  if (!carrier) return;
  // Scheduled before the source is checked, so a tick without a source deals no damage but the
  // chain goes on.
  ScheduleTick();
  const std::shared_ptr<Unit> from = owner->source.lock();
  if (!from || !buffAttr) return;
  float crit = 1;
  if (isCrit) {
    if (auto tower = std::dynamic_pointer_cast<Tower>(from)) crit = owner->Owner()->Property().GetCritDamage(tower->towerKind);
  }
  // With a value of 0.5, three stacks and a critical factor of 2 the rate is 3; without a critical
  // hit it is 1.5.
  const float rate = crit * (FloatValueOf(buffAttr->value) * static_cast<float>(owner->overlayCount));
  from->DamageWithRate(carrier, rate, isCrit);
}
