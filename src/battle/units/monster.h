// A monster walking one of the map's paths.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "battle/units/i_life.h"
#include "battle/units/unit.h"
#include "core/big_integer.h"
#include "core/event.h"
#include "core/list.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/vector2.h"

class MapPath;
struct MonsterDefine;

class Monster : public Unit, public ILife {
 public:
  // Stores only; Init (Create does both) reads the tables.
  Monster(std::weak_ptr<Battle> battle_, std::shared_ptr<MapPath> path_, std::int32_t monsterId = 0);
  // Construct and Init. Throws std::invalid_argument (logged) for a monster the tables lack or
  // a map whose life or gold numbers are unusable.
  static std::shared_ptr<Monster> Create(std::weak_ptr<Battle> battle, std::int32_t monsterId,
                                         std::shared_ptr<MapPath> path);

  std::shared_ptr<MonsterDefine> monsterDef;
  // The path it walks; held by reference, so a new path installed in place is followed.
  std::shared_ptr<MapPath> path;
  // The path's corner list (path.way.Way1), shared with the path.
  core::List<engine::Vector2> wayPoint;
  // Current speed in world units per second.
  float spd = 0;
  // Gold paid when it is killed.
  core::BigInteger gold;
  // Counts of active stun and knock-back effects.
  std::int32_t stun = 0;
  std::int32_t knockback = 0;
  // Life bar over the monster (a BloodBar component on an object from the pools), set by the
  // spawner; it goes back to the pools with the model.
  engine::Ref<engine::Component> bloodBar;
  // Speed modifiers of the active slow/haste effects, as fractions (a slow of 0.7 is -0.7).
  core::List<float> spdBuffs;
  core::BigInteger life;
  core::BigInteger maxLife;
  // Distance walked along the path in world units; the battle orders monsters by it.
  float moveDist = 0;
  // Raised after each speed recomputation.
  core::Event<> OnSpeedChanged;

  // Record, model, life, speed, gold and skills.
  void Init() override;

  core::BigInteger Life() const override { return life; }
  void SetLife(core::BigInteger value) override { life = std::move(value); }
  core::BigInteger MaxLife() const override { return maxLife; }
  void SetMaxLife(core::BigInteger value) override { maxLife = std::move(value); }
  // Damage is doubled by the double-attack buff, shown as a floating number, taken from life
  // (no upper clamp) and kills the monster at 0 or below.
  void ChangeLife(core::BigInteger changeLife, bool isCrit) override;

  // spd = the record's speed times (s + 1) for every entry s of spdBuffs, then OnSpeedChanged.
  void ResetSpd();
  // A battle position on the battle's interface canvas, when the camera and canvas project it.
  std::optional<engine::Vector3> World2UIPosition(engine::Vector3 position) const;

  engine::Vector3 CenterPos() const override;

 private:
  std::int32_t monsterId_ = 0;
};
