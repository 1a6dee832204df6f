/*
 * Runs the callback stored for each moment, testing it first because calling an empty
 * std::function throws.
 */
#include "battle/buffs/buff_action.h"

#include <utility>

#include "battle/buffs/buff.h"

// Without a buff, the unit reference starts empty.
BuffAction::BuffAction(const std::shared_ptr<Buff>& buff_, std::shared_ptr<BuffAttr> buffAttr_)
    : buff(buff_), buffAttr(std::move(buffAttr_)), unit(buff_ ? buff_->unit : std::weak_ptr<Unit>()) {}

void BuffAction::Create() {
  if (OnCreate) OnCreate();
}

void BuffAction::Destroy() {
  if (OnDestroy) OnDestroy();
}

void BuffAction::AddOverlay() {
  if (OnAddOverlay) OnAddOverlay();
}

void BuffAction::DecOverlay() {
  if (OnDecOverlay) OnDecOverlay();
}
