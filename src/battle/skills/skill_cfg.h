// The skill configuration files: JSON documents named by a skill record's Cfg, ".abi" for an
// active skill (ActiveSkillCfg) and ".pbi" for a passive one (PassiveSkillCfg). A key left out
// keeps the default below; enumerations are stored as their numbers. The configuration objects
// belong to the skill record's cache and are shared by every skill made from it. Every nested
// record and Variable exists from construction (a Variable of value 0), so no reader meets a
// missing one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/list.h"

class Blackboard;
class Variable;
struct BuffArgs;

enum class SkillTriggleType : std::int32_t { Cd = 0, AttackCount = 1, Random = 2 };

enum class SkillTriggerTime : std::int32_t {
  OnActionStart = 0,
  OnBulletHit = 1,
  OnNormalAttackLand = 2,
  OnDead = 3,
  OnSkillStart = 4,
};

enum class SkillActionType : std::int32_t {
  AddBuff = 0,
  Damage = 1,
  DamageWithRate = 2,
  DamageChain = 3,
  Focus = 4,
  Rainbow = 5,
  Spawn = 6,
  ManYueZhan = 7,
  HanBingJian = 8,
  ChaoXiHaiLang = 9,
  HuoQiu = 10,
  YinJi = 11,
  ZhanMaoTouZhi = 12,
  FenShen = 13,
  SanShe = 14,
  LeiYun = 15,
  LeiYunAtk = 16,
};

enum class FindTargetType : std::int32_t { Caster = 0, SkillTargets = 1, NormalAttackTargets = 2, Find = 3 };
enum class FindCenter : std::int32_t { Caster = 0, SkillTarget = 1, Finger = 2 };
// Every search is a circle; the value is not read.
enum class FindRange : std::int32_t { Circle = 0 };
enum class UnitTargetFlags : std::int32_t { Air = 1, Land = 2 };
// Not read by the battle.
enum class UnitTargetType : std::int32_t { Tower = 1, Monster = 2, Hero = 4, All = 7 };

struct FindArgs {
  FindArgs();
  FindCenter findCenter = FindCenter::Caster;
  // Bits of UnitTargetFlags (0: none given); read by no rule.
  UnitTargetFlags flags = static_cast<UnitTargetFlags>(0);
  // World units.
  std::shared_ptr<Variable> range;
  // Number of targets wanted; 0 or less means no limit.
  std::shared_ptr<Variable> count;
};

struct TargetFinder {
  FindTargetType findTargetType = FindTargetType::Caster;
  std::shared_ptr<FindArgs> findArgs = std::make_shared<FindArgs>();
};

struct DamageWithRateArgs {
  DamageWithRateArgs();
  std::shared_ptr<Variable> rate;
};

struct DamageChainArgs {
  DamageChainArgs();
  std::shared_ptr<Variable> rate;
};

struct SpawnArgs {
  float attackRate = 0;
  float duration = 0;
};

struct SkillActionCfg {
  SkillActionCfg();
  SkillTriggerTime skillTriggerTime = SkillTriggerTime::OnActionStart;
  std::shared_ptr<TargetFinder> targetFinder = std::make_shared<TargetFinder>();
  SkillActionType actionType = SkillActionType::AddBuff;
  std::shared_ptr<BuffArgs> buffArgs;
  std::shared_ptr<DamageWithRateArgs> damageWithRateArgs = std::make_shared<DamageWithRateArgs>();
  std::shared_ptr<DamageChainArgs> damageChainArgs = std::make_shared<DamageChainArgs>();
  std::shared_ptr<SpawnArgs> spawnArgs = std::make_shared<SpawnArgs>();
};

class SpellCfg {
 public:
  SpellCfg();
  virtual ~SpellCfg();
  std::shared_ptr<Blackboard> blackboard;
  core::List<std::shared_ptr<SkillActionCfg>> skillActions;
};

class ActiveSkillCfg : public SpellCfg {
 public:
  ActiveSkillCfg();
  std::string anim;
  // Length of one cast and moment of the action in it, in cast seconds.
  float skillTime = 0;
  float skillActionTime = 0;
  bool isCombo = false;
  // BulletDefine id fired at each target at the action moment; 0 = none.
  std::int32_t bulletId = 0;
  bool isNormalAttack = false;
  SkillTriggleType skillTriggleType = SkillTriggleType::Cd;
  std::shared_ptr<Variable> cd;
  std::shared_ptr<Variable> randomRate;
  std::shared_ptr<Variable> attackCount;
  std::shared_ptr<TargetFinder> targetFinder = std::make_shared<TargetFinder>();
};

class PassiveSkillCfg : public SpellCfg {};
