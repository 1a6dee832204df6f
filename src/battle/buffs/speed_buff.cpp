/*
 * Applies a speed modifier for as long as the action lasts: the constructor, not Create, adds it,
 * and Destroy takes it off.
 */
#include "battle/buffs/speed_buff.h"

#include <utility>

#include "battle/buffs/buff_attr.h"
#include "battle/units/monster.h"

SpeedBuff::SpeedBuff(const std::shared_ptr<Buff>& buff_, std::shared_ptr<BuffAttr> buffAttr_,
                     const std::shared_ptr<Monster>& monster_)
    : BuffAction(buff_, std::move(buffAttr_)), monster(monster_) {
  speedRate = buffAttr ? FloatValueOf(buffAttr->value) : 0;
  if (monster_) {
    monster_->spdBuffs.Add(speedRate);
    monster_->ResetSpd();
  }
}

void SpeedBuff::Destroy() {
  if (auto target = monster.lock()) {
    // Removal goes by value, so speedRate must not change after construction; with two equal rates
    // it does not matter which entry goes.
    target->spdBuffs.Remove(speedRate);
    target->ResetSpd();
  }
  BuffAction::Destroy();
}
