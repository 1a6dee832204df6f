// Base of everything on the battle map that the battle steps: towers, monsters, gods, god
// clones, swords and thunderclouds. A unit belongs to one battle and refers back to it weakly:
// the battle's lists own the units. A unit owns its skills, its buff manager and its state
// machine; its view belongs to the object pools.
//
// Construction is two-phase: the constructor only stores, and the spawner (or Create of each
// kind) calls Init, which runs what relies on overridden operations and on the unit being
// shared (skills and buffs keep a reference to it).
#pragma once

#include <cstdint>
#include <memory>

#include "battle/base/basic_movable.h"
#include "battle/units/unit_view.h"
#include "core/big_integer.h"
#include "core/event.h"
#include "core/list.h"
#include "platform/engine/ref.h"

class ActiveSkill;
class Battle;
class BuffMgr;
class Monster;
class PassiveSkill;
class StateMachine;
struct ModelDefine;

class Unit : public BasicMovable, public std::enable_shared_from_this<Unit> {
 public:
  explicit Unit(std::weak_ptr<Battle> battle_);

  std::weak_ptr<Battle> battle;
  // The component that shows the unit, when it has a scene object.
  engine::Ref<UnitView> view;
  // Behaviour; made by whoever spawns the unit.
  std::shared_ptr<StateMachine> fsm;
  // The basic attack (a NormalAttack), or null; also the first of activeSkills when present.
  std::shared_ptr<ActiveSkill> normalAttack;
  // Every active skill, the normal attack included, in the order they were added.
  core::List<std::shared_ptr<ActiveSkill>> activeSkills;
  core::List<std::shared_ptr<PassiveSkill>> passiveSkills;
  // Made by Init through the buffs folder's link.
  std::shared_ptr<BuffMgr> buffMgr;
  // Model record (body heights), or null.
  std::shared_ptr<ModelDefine> modelDef;
  // Raised once by the despawner, after the unit is flagged dead; true when it was killed for
  // gold.
  core::Event<bool> OnDead;

  // The second construction phase (see above); the default makes the buff manager.
  virtual void Init();

  // The battle it belongs to; throws BattleGoneError once that battle is gone.
  std::shared_ptr<Battle> Owner() const;

  // Body points: pos in a plain unit; towers and monsters lift the centre (and head) by their
  // model's heights.
  virtual engine::Vector3 CenterPos() const { return pos; }
  virtual void SetCenterPos(engine::Vector3 p) { pos = p; }
  virtual engine::Vector3 HeadPos() const { return pos; }
  virtual void SetHeadPos(engine::Vector3 p) { pos = p; }
  virtual engine::Vector3 FootPos() const { return pos; }
  virtual void SetFootPos(engine::Vector3 p) { pos = p; }

  // Sets the local position of the view's scene node, if the unit has a view.
  void SetViewPos(engine::Vector3 p) override;

  // The per-step update: the state machine, every active skill's cooldown, the buffs.
  virtual void Update();
  // From the stand state: casts the first valid skill of a rotation that starts at a random
  // index; stays standing when none is valid.
  virtual void UpdateStandState();

  // A ".abi" skill is active, any other passive. A missing SkillDefine is logged and skipped.
  void AddSkill(std::int32_t skillId);
  void AddActiveSkill(std::int32_t skillId);
  void AddPassiveSkill(std::int32_t skillId);

  void DispatchDead(bool beKilled) { OnDead.Raise(beKilled); }

  // Turns attack power, a skill's rate and a critical hit into damage on a living monster,
  // and reports it for the crediting tower or god.
  void DamageWithRate(const std::shared_ptr<Monster>& target, float rate, bool isCrit);

 protected:
  // Casts skill when it is valid: changes the machine to the skill state with it.
  bool TryCast(const std::shared_ptr<ActiveSkill>& skill);
  // Visits list from a random index, wrapping around, and casts the first valid skill.
  bool CastFirstValid(const core::List<std::shared_ptr<ActiveSkill>>& list);
};
