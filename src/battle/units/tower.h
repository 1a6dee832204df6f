// A tower placed by the player on a cell.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/base/grid_pos.h"
#include "battle/base/tower_kind.h"
#include "battle/units/i_attackable.h"
#include "battle/units/unit.h"

struct TowerDefine;

class Tower : public Unit, public IAttackable {
 public:
  // Stores only; Init (Create does both) reads the tables and computes the attack power.
  Tower(std::weak_ptr<Battle> battle_, std::int32_t towerId_, std::int32_t towerType = 0);
  // Construct and Init. Throws std::invalid_argument (logged) for a tower the tables lack or
  // whose attack numbers would divide by zero or index out of range.
  static std::shared_ptr<Tower> Create(std::weak_ptr<Battle> battle, std::int32_t towerId, std::int32_t towerType);

  // Not used by the simulation.
  std::shared_ptr<ActiveSkill> curActiveSkill;
  // The cell it stands on (set when built or moved).
  GridPos gridPos;
  std::shared_ptr<TowerDefine> towerDef;
  // The battle steps only working towers.
  bool working = true;
  // Instance id given by the scripts.
  std::int32_t towerId = 0;
  TowerKind towerKind = TowerKind::Magic;
  std::int32_t towerLevel = 0;
  std::int32_t forge = 0;
  float attackPowerRate = 0;
  float rangeRate = 0;
  float attackSpeedRate = 0;
  // Extra attack speed from the gods' blessings.
  float attackSpeed = 0;
  core::BigInteger attackPower;

  // Looks up the record, the kind, the skills, level and forge, then the attack power and
  // speed.
  void Init() override;

  // The attack power from the level, the forge and every modifier, divided by AttackFix.
  void SetAttackPower();
  // The range indicator: the view's child "range" scaled to the tower's range.
  void SetRange();
  // attackSpeed = the battle's god attack-speed bonus for this tower's kind (0 when none).
  void SetAttackSpeed();

  std::int32_t TowerLevel() const { return towerLevel; }
  void SetTowerLevel(std::int32_t level) { towerLevel = level; }
  void SetForge(std::int32_t level) { forge = level; }
  float RangeRate() const { return rangeRate; }
  void SetRangeRate(float rate);
  float AttackSpeedRate() const { return attackSpeedRate; }
  void SetAttackSpeedRate(float rate) { attackSpeedRate = rate; }

  core::BigInteger AttackPower() const override { return attackPower; }
  float AttackPowerRate() const override { return attackPowerRate; }
  void SetAttackPowerRate(float rate) override;

  engine::Vector3 CenterPos() const override;
  engine::Vector3 HeadPos() const override;

 private:
  std::int32_t towerType_ = 0;
};
