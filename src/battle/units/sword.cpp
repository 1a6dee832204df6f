/*
 * Sets up a tower's sword. Create makes the object shared before it runs Init, which adds the
 * skill and derives the attack power from the host.
 */
#include "battle/units/sword.h"

#include "battle/units/fixed_point.h"
#include "battle/units/tower.h"

namespace {

constexpr std::int32_t kSwordSkill = 300;

}  // namespace

Sword::Sword(std::weak_ptr<Battle> battle_, std::shared_ptr<Tower> host_, float attackRate)
    : Unit(std::move(battle_)), host(std::move(host_)), attackRate_(attackRate) {}

std::shared_ptr<Sword> Sword::Create(std::weak_ptr<Battle> battle, std::shared_ptr<Tower> host, float attackRate) {
  auto sword = std::make_shared<Sword>(std::move(battle), std::move(host), attackRate);
  sword->Init();
  return sword;
}

void Sword::Init() {
  Unit::Init();
  AddSkill(kSwordSkill);
  // Multiplying first loses less to whole-number division: a host power of 7 at rate 1.5 gives 7 ×
  // 150 ÷ 100 = 10.
  if (host) attackPower = host->attackPower * fixed_point::Scaled(attackRate_, 100) / 100;
}
