/*
 * Creates clones already initialised; in the stand state they try only normalAttack.
 */
#include "battle/units/fen_shen_god.h"

std::shared_ptr<FenShenGod> FenShenGod::Create(std::weak_ptr<Battle> battle, std::int32_t id) {
  auto clone = std::make_shared<FenShenGod>(std::move(battle), id);
  clone->Init();
  return clone;
}

void FenShenGod::UpdateStandState() { TryCast(normalAttack); }
