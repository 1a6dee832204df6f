// Base of everything on the battle map that the battle steps: towers, monsters, gods and the
// units skills summon. A unit belongs to one battle and refers back to it weakly: the battle's
// lists own the units.
#pragma once

#include <memory>

#include "battle/base/basic_movable.h"
#include "battle/units/unit_view.h"
#include "core/event.h"
#include "platform/engine/ref.h"

class Battle;

class Unit : public BasicMovable {
 public:
  explicit Unit(std::weak_ptr<Battle> battle_) : battle(std::move(battle_)) {}

  std::weak_ptr<Battle> battle;
  // The component that shows the unit, when it has a scene object.
  engine::Ref<UnitView> view;
  // Raised once by the despawner, after the unit is flagged dead; true when it was killed for
  // gold.
  core::Event<bool> OnDead;

  // The battle it belongs to; throws BattleGoneError once that battle is gone.
  std::shared_ptr<Battle> Owner() const;

  // Sets the local position of the view's scene node, if the unit has a view.
  void SetViewPos(engine::Vector3 p) override;

  // The per-step update, called by the battle for living monsters, working towers and gods
  // and the other units.
  virtual void Update() {}

  void DispatchDead(bool beKilled) { OnDead.Raise(beKilled); }
};
