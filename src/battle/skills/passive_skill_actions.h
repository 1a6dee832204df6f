// The passive actions: the focus self-buff and the bonus monster's rainbow reward.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/skills/passive_skill.h"

class ActiveSkill;
class Battle;

// Builds up its buff on the unit while the unit's normal attacks keep starting on the same
// target; a new target clears it.
class FocusPassiveAction : public PassiveSkillAction {
 public:
  using PassiveSkillAction::PassiveSkillAction;
  ~FocusPassiveAction() override;

  // The first target of the previous normal attack.
  std::weak_ptr<Unit> target;
  std::weak_ptr<Unit> unit;

  // Subscribes to the unit's normal attack; std::logic_error when it has none.
  void Subscribe() override;
  void OnNormalAttackStart();

 private:
  std::weak_ptr<ActiveSkill> attack_;
  std::uint64_t subscription_ = 0;
};

// When its monster is despawned: after a kill a rainbow ball flies to the rainbow counter and
// then tells the scripts, otherwise they are told at once; either way the next bonus monster
// is scheduled.
class RainbowPassiveAction : public PassiveSkillAction {
 public:
  using PassiveSkillAction::PassiveSkillAction;
  static constexpr const char* kBallPool = "rainbowball";
  static constexpr float kFlightSeconds = 1;
  static constexpr float kBallScale = 0.7f;

  // Not used.
  std::weak_ptr<Unit> target;
  std::weak_ptr<Unit> unit;

  void Subscribe() override;
  void OnDead(bool beKilled);

 private:
  void FlyBall(Battle& owner, const Unit& monster);
  static void ScheduleNext(Battle& owner);
};
