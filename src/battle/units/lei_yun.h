// A thundercloud summoned by a god.
#pragma once

#include <memory>

#include "battle/units/i_attackable.h"
#include "battle/units/unit.h"

class LeiYun : public Unit, public IAttackable {
 public:
  LeiYun(std::weak_ptr<Battle> battle_, std::shared_ptr<Unit> host_, float attackRate);
  // Construct and Init: adds skill 1104, takes the host god's power (with its rate) ×
  // trunc(attackRate × 100) ÷ 100 and its range.
  static std::shared_ptr<LeiYun> Create(std::weak_ptr<Battle> battle, std::shared_ptr<Unit> host, float attackRate);

  std::shared_ptr<Unit> host;
  float range = 0;

  void Init() override;

  core::BigInteger AttackPower() const override { return attackPower_; }
  void SetAttackPower(core::BigInteger value) { attackPower_ = std::move(value); }
  // Kept but not used in its attack power.
  float AttackPowerRate() const override { return attackPowerRate_; }
  void SetAttackPowerRate(float rate) override { attackPowerRate_ = rate; }

 private:
  float attackRate_ = 0;
  core::BigInteger attackPower_;
  float attackPowerRate_ = 0;
};
