// Poison: once a second of battle time, while the buff and its carrier live, the source damages
// the carrier by the entry's value times the stack count (times the critical factor when the
// buff rolled a critical hit, once, at its start).
#pragma once

#include <memory>

#include "battle/buffs/buff_action.h"

class PoisonBuff : public BuffAction {
 public:
  // Schedules the first tick a second ahead and rolls the critical hit when the source is a
  // tower.
  PoisonBuff(const std::shared_ptr<Buff>& buff_, std::shared_ptr<BuffAttr> buffAttr_);

  bool isCrit = false;

  // One tick: stops for a dead buff or carrier; otherwise schedules the next, then deals the
  // damage.
  void Poison();

 private:
  void ScheduleTick();

  // Lives as long as the action; pending ticks hold it weakly.
  std::shared_ptr<void> alive_ = std::make_shared<char>();
};
