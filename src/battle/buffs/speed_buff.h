// A slow or haste on a monster: its rate joins the monster's speed modifiers while the buff
// lasts (-0.7 leaves 30 % of the speed).
#pragma once

#include <memory>

#include "battle/buffs/buff_action.h"

class Monster;

class SpeedBuff : public BuffAction {
 public:
  // Reads the rate, appends it to the monster's spdBuffs and recomputes its speed.
  SpeedBuff(const std::shared_ptr<Buff>& buff_, std::shared_ptr<BuffAttr> buffAttr_,
            const std::shared_ptr<Monster>& monster_);

  std::weak_ptr<Monster> monster;
  float speedRate = 0;

  // Takes out the first modifier equal to speedRate and recomputes the speed.
  void Destroy() override;
};
