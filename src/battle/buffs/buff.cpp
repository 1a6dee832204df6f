/*
 * Runs a buff from its creation to its end. Create builds the object, starts its timer and makes
 * its actions; stack changes and the end then reach those actions through ForEachAction. Each
 * stack call also restarts the timer, whose firing leads to Destroy. Script callbacks may run
 * inside any of these passes, so state is updated before the actions are told.
 */
#include "battle/buffs/buff.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/battle_gone_error.h"
#include "battle/buffs/buff_action.h"
#include "battle/buffs/buff_args.h"
#include "battle/buffs/buff_kinds.h"
#include "battle/units/unit.h"
#include "table/config.h"
#include "table/config_error.h"

Buff::Buff(Passkey, const std::shared_ptr<Unit>& unit_, const std::shared_ptr<Unit>& source_,
           std::shared_ptr<BuffArgs> buffArgs_)
    : unit(unit_), source(source_), buffArgs(std::move(buffArgs_)) {
  if (!unit_) throw std::invalid_argument("a buff needs a unit to carry it");
  // Tests the member, since the parameter has already been moved from.
  if (!buffArgs) throw std::invalid_argument("a buff needs a description (BuffArgs)");
  // Must precede the Owner call, which locks this reference and throws BattleGoneError when it is
  // empty.
  battle = unit_->battle;
  buffDef = Owner()->Tables().GetBuffById(buffArgs->id);
  if (!buffDef) throw ConfigError("buff " + std::to_string(buffArgs->id) + " is not in the Buff table");
}

std::shared_ptr<Buff> Buff::Create(const std::shared_ptr<Unit>& unit, const std::shared_ptr<Unit>& source,
                                   std::shared_ptr<BuffArgs> buffArgs) {
  // The timer needs weak_from_this, which is still empty inside the constructor, so it starts only
  // once make_shared has returned.
  auto buff = std::make_shared<Buff>(Passkey(), unit, source, std::move(buffArgs));
  const float duration = FloatValueOf(buff->buffArgs->duration);
  if (duration > 0) buff->StartTimer(duration);
  const BuffKinds& kinds = BuffActionKinds();
  // By index: an action's Create may run script code that changes the lists.
  const auto attrs = buff->buffArgs->buffAttrs;
  for (std::size_t i = 0; i < attrs.Count(); ++i) {
    const std::shared_ptr<BuffAttr> attr = attrs[i];
    std::shared_ptr<BuffAction> action = MakeBuffAction(kinds, buff, attr);
    if (!action) continue;
    action->Create();
    buff->buffActions.Add(std::move(action));
  }
  return buff;
}

std::shared_ptr<Unit> Buff::LiveCarrier() const {
  auto carrier = unit.lock();
  if (!carrier || carrier->IsDead()) return nullptr;
  return carrier;
}

std::shared_ptr<Battle> Buff::Owner() const { return LockBattle(battle); }

void Buff::StartTimer(float seconds) {
  std::weak_ptr<Buff> self = weak_from_this();
  // The weak handle keeps a pending timer from prolonging the buff's life.
  destroyTimer = Owner()->battleTimer->TimeOut(seconds, [self] {
    if (auto buff = self.lock()) buff->Destroy();
  });
}

void Buff::ForEachAction(void (BuffAction::*step)()) {
  // By index over a held handle: a script callback may add actions or replace the list.
  const auto actions = buffActions;
  for (std::size_t i = 0; i < actions.Count(); ++i) {
    if (const std::shared_ptr<BuffAction> action = actions[i]) ((*action).*step)();
  }
}

void Buff::Destroy() {
  if (isDead_ || !LiveCarrier()) return;
  // Flagged first, so an end action that calls Destroy again returns at once.
  SetIsDead(true);
  ForEachAction(&BuffAction::Destroy);
}

void Buff::AddOverlay() {
  // Comes before the limit test: adding to a full stack still renews the time.
  ResetTime();
  if (overlayCount >= buffDef->MaxOverlayCount) return;
  ++overlayCount;
  ForEachAction(&BuffAction::AddOverlay);
}

void Buff::DecOverlay() {
  ResetTime();
  if (overlayCount <= 0) return;
  --overlayCount;
  ForEachAction(&BuffAction::DecOverlay);
}

void Buff::ResetTime() {
  if (!destroyTimer) return;
  Owner()->battleTimer->RemoveTimer(destroyTimer);
  StartTimer(FloatValueOf(buffArgs->duration));
}

void Buff::SetOverlay(std::int32_t overlay) {
  // The inner max keeps the bounds in order if the row's maximum is negative, as std::clamp
  // requires. With a maximum of 5 and a count of 2, asking for 9 makes three AddOverlay calls.
  const std::int32_t target = std::clamp(overlay, 0, std::max(buffDef->MaxOverlayCount, 0));
  if (target > overlayCount) {
    for (std::int32_t n = target - overlayCount; n > 0; --n) AddOverlay();
  } else {
    for (std::int32_t n = overlayCount - target; n > 0; --n) DecOverlay();
  }
}
