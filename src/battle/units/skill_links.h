// What units and their states need of skills, buffs and life bars, which live in folders built
// on top of (or beside) the units. The skills folder fills SkillLinks and the buffs folder
// BuffLinks through their Register… call at start-up (the battle's script registration and the
// tests call them); the agent, which may see the interface effects, fills BarLinks. A unit
// asking for a skill or buff link that nobody registered gets std::logic_error naming it, never
// a call through an empty function; without bar links monsters simply have no life bar.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/big_integer.h"
#include "core/list.h"
#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"

class ActiveSkill;
class Monster;
class BuffMgr;
class PassiveSkill;
class Unit;
class Variable;

// The configuration values of an active skill that casting reads.
struct SkillCast {
  std::string anim;
  float skillTime = 0;
  float skillActionTime = 0;
  bool isCombo = false;
  bool isNormalAttack = false;
  // The float value of the skill's targetFinder.findArgs.range.
  float range = 0;
};

struct SkillLinks {
  // Whether the skill's configuration (".abi") has isNormalAttack set.
  std::function<bool(std::int32_t skillId)> isNormalAttack;
  // A new active skill of a kind chosen by name ("NormalAttack", "ActiveSkill",
  // "YunShiActiveSkill", "LeiBaoActiveSkill") for the caster.
  std::function<std::shared_ptr<ActiveSkill>(std::string_view kind, Unit& caster, std::int32_t skillId)> makeActive;
  std::function<std::shared_ptr<PassiveSkill>(Unit& owner, std::int32_t skillId)> makePassive;

  // ActiveSkill.Update: one cooldown tick.
  std::function<void(ActiveSkill&)> update;
  std::function<bool(ActiveSkill&)> isValid;
  std::function<bool(ActiveSkill&)> isStateValid;
  std::function<void(ActiveSkill&)> startSkill;
  std::function<void(ActiveSkill&)> startAction;
  std::function<void(ActiveSkill&)> endSkill;
  std::function<void(ActiveSkill&, std::int32_t level)> setLevel;
  std::function<SkillCast(const ActiveSkill&)> cast;
  std::function<std::int32_t(const ActiveSkill&)> skillId;
  std::function<core::List<std::shared_ptr<Unit>>(ActiveSkill&)> targets;
  std::function<void(ActiveSkill&, core::List<std::shared_ptr<Unit>>)> setTargets;
  // A variable of the skill's shared configuration by its key ("cd", "attackCount",
  // "randomRate"); null when the configuration has no such variable.
  std::function<Variable*(ActiveSkill&, std::string_view name)> variable;
};

struct BuffLinks {
  // The unit's buff manager, made with the unit.
  std::function<std::shared_ptr<BuffMgr>(Unit& owner)> make;
  // BuffMgr.Update: one step of the unit's buffs.
  std::function<void(BuffMgr&)> update;
};

struct BarLinks {
  // Puts a life bar from the pools over a new monster's model and gives it to the monster.
  std::function<void(Monster&, engine::SceneObject& model)> attach;
  // BloodBar.UpdateBlood(life, maxLife): the monster's life bar after a change.
  std::function<void(engine::Component& bar, const core::BigInteger& life, const core::BigInteger& maxLife)> updateBlood;
};

void RegisterSkillLinks(SkillLinks links);
void RegisterBuffLinks(BuffLinks links);
void RegisterBarLinks(BarLinks links);

// The registered links (empty functions where nothing was registered).
const SkillLinks& Skills();
const BuffLinks& Buffs();
const BarLinks& Bars();

[[noreturn]] void ThrowMissingLink(const char* name);

// Calls a registered link, or throws std::logic_error naming it when it is empty.
template <typename Fn, typename... Args>
decltype(auto) CallLink(const Fn& fn, const char* name, Args&&... args) {
  if (!fn) ThrowMissingLink(name);
  return fn(std::forward<Args>(args)...);
}
