// A flying blade summoned by a tower; it patrols, chases the leading monster and slashes.
#pragma once

#include <memory>

#include "battle/units/i_attackable.h"
#include "battle/units/unit.h"

class Tower;

class Sword : public Unit, public IAttackable {
 public:
  Sword(std::weak_ptr<Battle> battle_, std::shared_ptr<Tower> host_, float attackRate);
  // Construct and Init: adds skill 300 and takes the host's power × trunc(attackRate × 100) ÷ 100.
  static std::shared_ptr<Sword> Create(std::weak_ptr<Battle> battle, std::shared_ptr<Tower> host, float attackRate);

  // Not used by the simulation.
  std::shared_ptr<ActiveSkill> curActiveSkill;
  std::shared_ptr<Tower> host;
  // Fixed at creation; later changes of the tower do not reach it.
  core::BigInteger attackPower;

  void Init() override;

  core::BigInteger AttackPower() const override { return attackPower; }
  // Kept but not used in its attack power.
  float AttackPowerRate() const override { return attackPowerRate_; }
  void SetAttackPowerRate(float rate) override { attackPowerRate_ = rate; }

 private:
  float attackRate_ = 0;
  float attackPowerRate_ = 0;
};
