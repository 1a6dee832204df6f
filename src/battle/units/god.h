// A hero unit placed by the player.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/units/i_attackable.h"
#include "battle/units/unit.h"
#include "core/list.h"

struct GodDefine;

class God : public Unit, public IAttackable {
 public:
  // Stores only; Init (Create does both) reads the tables and adds the skills.
  God(std::weak_ptr<Battle> battle_, std::int32_t id_);
  // Construct and Init. Throws std::invalid_argument (logged) for a god the tables lack.
  static std::shared_ptr<God> Create(std::weak_ptr<Battle> battle, std::int32_t id);

  // GodDefine id.
  std::int32_t id = 0;
  std::shared_ptr<GodDefine> godDef;
  // The battle steps only working gods.
  bool working = true;
  // The active skills without the normal attack.
  core::List<std::shared_ptr<ActiveSkill>> skills;
  // Not used by the simulation.
  std::int32_t godLevel = 0;
  // Base attack power; the rate is applied by AttackPower.
  core::BigInteger attackPower;
  float attackPowerRate = 0;
  float range = 0;
  // Seconds between normal attacks.
  float attackCd = 0;
  core::List<std::int32_t> skillLevels;

  // Record, skills (the normal attack first), the skins' additions.
  void Init() override;

  // attackPower × trunc((attackPowerRate + 1) × 1000) / 1000.
  core::BigInteger AttackPower() const override;
  float AttackPowerRate() const override { return attackPowerRate; }
  void SetAttackPowerRate(float rate) override { attackPowerRate = rate; }

  // Stores the range and scales the view's child "range" to it when there is a view.
  void SetRange(float value);
  // Stores the cooldown and writes it into the shared cd variable of every normal attack.
  void SetAttackCd(float cd);
  // Levels of the skills after the normal attack; extra entries are ignored.
  virtual void SetSkillLevels(core::List<std::int32_t> levels);
  // The additions of the skins the player owns to the god's skills (shared configuration).
  void RefreshSkinAddition();

  // The rotation over skills, then the normal attack.
  void UpdateStandState() override;
};
