/*
 * Sets up a summoned cloud whose attack power and range are copied from its host during Init, so
 * later changes to the host do not reach it.
 */
#include "battle/units/lei_yun.h"

#include "battle/units/fixed_point.h"
#include "battle/units/god.h"

namespace {

constexpr std::int32_t kLeiYunSkill = 1104;

}  // namespace

LeiYun::LeiYun(std::weak_ptr<Battle> battle_, std::shared_ptr<Unit> host_, float attackRate)
    : Unit(std::move(battle_)), host(std::move(host_)), attackRate_(attackRate) {}

std::shared_ptr<LeiYun> LeiYun::Create(std::weak_ptr<Battle> battle, std::shared_ptr<Unit> host, float attackRate) {
  auto cloud = std::make_shared<LeiYun>(std::move(battle), std::move(host), attackRate);
  cloud->Init();
  return cloud;
}

void LeiYun::Init() {
  Unit::Init();
  AddSkill(kLeiYunSkill);
  if (const auto* attacker = dynamic_cast<const IAttackable*>(host.get())) {
    // The host's rate is already in AttackPower: 25 at attackRate 0.5 gives 25 * 50 / 100 = 12.
    attackPower_ = attacker->AttackPower() * fixed_point::Scaled(attackRate_, 100) / 100;
  }
  if (const auto* god = dynamic_cast<const God*>(host.get())) range = god->range;
}
