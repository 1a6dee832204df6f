/*
 * Exposes the skill system to Lua in three groups: the enums, the configuration objects, and the
 * live skill and action classes. Configuration types can be built empty by a script and filled
 * field by field, while skills are built through their C++ Create functions. References from a
 * skill or action back to its battle, unit, skill or host pass through weak getters and setters.
 * The strings are the names scripts use, so changing one breaks the scripts that rely on it.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "battle/base/member_access.h"
#include "battle/battle.h"
#include "battle/bindings.h"
#include "battle/buffs/buff_args.h"
#include "battle/projectiles/bullet.h"
#include "battle/base/i_bullet_hit.h"
#include "battle/skills/active_skill.h"
#include "battle/skills/active_skill_action.h"
#include "battle/skills/normal_attack.h"
#include "battle/skills/skill_cfg.h"
#include "battle/units/blackboard.h"
#include "battle/units/unit.h"
#include "battle/units/variable.h"
#include "platform/lua/binding.h"
#include "table/records/skill_define.h"

namespace lua = engine::lua;
using battle_script::WeakGetter;
using battle_script::WeakSetter;

namespace {

// Each enumerator is registered under its own C++ name. A new enumerator has no name in scripts
// until a line is added for it here.
void RegisterSkillEnums(lua::Registry& registry) {
  // The three values match by name the cd, attackCount and randomRate fields of ActiveSkillCfg,
  // which units can also look up through the variable link.
  registry.Enum<SkillTriggleType>("SkillTriggleType")
      .Value("Cd", SkillTriggleType::Cd)
      .Value("AttackCount", SkillTriggleType::AttackCount)
      .Value("Random", SkillTriggleType::Random);
  registry.Enum<SkillTriggerTime>("SkillTriggerTime")
      .Value("OnActionStart", SkillTriggerTime::OnActionStart)
      .Value("OnBulletHit", SkillTriggerTime::OnBulletHit)
      .Value("OnNormalAttackLand", SkillTriggerTime::OnNormalAttackLand)
      .Value("OnDead", SkillTriggerTime::OnDead)
      .Value("OnSkillStart", SkillTriggerTime::OnSkillStart);
  using A = SkillActionType;
  // One enum serves both active and passive configurations. PassiveSkill::Init builds actions for
  // Focus and Rainbow only, so a passive entry with Damage, for example, is accepted but makes no
  // action.
  registry.Enum<A>("SkillActionType")
      .Value("AddBuff", A::AddBuff)
      .Value("Damage", A::Damage)
      .Value("DamageWithRate", A::DamageWithRate)
      .Value("DamageChain", A::DamageChain)
      .Value("Focus", A::Focus)
      .Value("Rainbow", A::Rainbow)
      .Value("Spawn", A::Spawn)
      .Value("ManYueZhan", A::ManYueZhan)
      .Value("HanBingJian", A::HanBingJian)
      .Value("ChaoXiHaiLang", A::ChaoXiHaiLang)
      .Value("HuoQiu", A::HuoQiu)
      .Value("YinJi", A::YinJi)
      .Value("ZhanMaoTouZhi", A::ZhanMaoTouZhi)
      .Value("FenShen", A::FenShen)
      .Value("SanShe", A::SanShe)
      .Value("LeiYun", A::LeiYun)
      .Value("LeiYunAtk", A::LeiYunAtk);
  registry.Enum<FindTargetType>("FindTargetType")
      .Value("Caster", FindTargetType::Caster)
      .Value("SkillTargets", FindTargetType::SkillTargets)
      .Value("NormalAttackTargets", FindTargetType::NormalAttackTargets)
      .Value("Find", FindTargetType::Find);
  registry.Enum<FindCenter>("FindCenter")
      .Value("Caster", FindCenter::Caster)
      .Value("SkillTarget", FindCenter::SkillTarget)
      .Value("Finger", FindCenter::Finger);
  registry.Enum<FindRange>("FindRange").Value("Circle", FindRange::Circle);
  // Only the single flags get a name; there is none for Air and Land together.
  registry.Enum<UnitTargetFlags>("UnitTargetFlags").Value("Air", UnitTargetFlags::Air).Value("Land", UnitTargetFlags::Land);
  registry.Enum<UnitTargetType>("UnitTargetType")
      .Value("Tower", UnitTargetType::Tower)
      .Value("Monster", UnitTargetType::Monster)
      .Value("Hero", UnitTargetType::Hero)
      .Value("All", UnitTargetType::All);
  using B = BuffAttrType;
  // The C++ hero actions use these in two ways: Poison and AttackPower are given a number and a
  // true flag, as in AttackPower with 0.2, while Stun, Knockback and YinJi are given as a bare
  // type.
  registry.Enum<B>("BuffAttrType")
      .Value("Speed", B::Speed)
      .Value("Stun", B::Stun)
      .Value("Poison", B::Poison)
      .Value("AttackPower", B::AttackPower)
      .Value("AttackSpeed", B::AttackSpeed)
      .Value("Range", B::Range)
      .Value("Knockback", B::Knockback)
      .Value("YinJi", B::YinJi);
}

// Every type here except SkillDefine has a default constructor, so a script can create the object
// and then assign its fields; a field left alone keeps its C++ default.
void RegisterSkillCfgTypes(lua::Registry& registry) {
  registry.Class<BuffAttr>("BuffAttr")
      .Constructor<>()
      .Field("buffAttrType", &BuffAttr::buffAttrType)
      .Field("value", &BuffAttr::value);
  // The id is more than a label: the focus passive passes it to RemoveBuff to take off the buff it
  // added with the same arguments.
  registry.Class<BuffArgs>("BuffArgs")
      .Constructor<>()
      .Field("id", &BuffArgs::id)
      .Field("duration", &BuffArgs::duration)
      .Field("buffAttrs", &BuffArgs::buffAttrs);
  registry.Class<FindArgs>("FindArgs")
      .Constructor<>()
      .Field("findCenter", &FindArgs::findCenter)
      .Field("flags", &FindArgs::flags)
      .Field("range", &FindArgs::range)
      .Field("count", &FindArgs::count);
  // The cast link reads findArgs->range from an active skill's finder whatever its findTargetType
  // is, so that finder needs findArgs and a range even when it does not search.
  registry.Class<TargetFinder>("TargetFinder")
      .Constructor<>()
      .Field("findTargetType", &TargetFinder::findTargetType)
      .Field("findArgs", &TargetFinder::findArgs);
  registry.Class<DamageWithRateArgs>("DamageWithRateArgs").Constructor<>().Field("rate", &DamageWithRateArgs::rate);
  registry.Class<DamageChainArgs>("DamageChainArgs").Constructor<>().Field("rate", &DamageChainArgs::rate);
  registry.Class<SpawnArgs>("SpawnArgs")
      .Constructor<>()
      .Field("attackRate", &SpawnArgs::attackRate)
      .Field("duration", &SpawnArgs::duration);
  // The argument objects sit side by side and actionType decides which action class is made. An
  // action reads just what it needs: the focus passive takes buffArgs and leaves the buff alone
  // when that is null.
  registry.Class<SkillActionCfg>("SkillActionCfg")
      .Constructor<>()
      .Field("skillTriggerTime", &SkillActionCfg::skillTriggerTime)
      .Field("targetFinder", &SkillActionCfg::targetFinder)
      .Field("actionType", &SkillActionCfg::actionType)
      .Field("buffArgs", &SkillActionCfg::buffArgs)
      .Field("damageWithRateArgs", &SkillActionCfg::damageWithRateArgs)
      .Field("damageChainArgs", &SkillActionCfg::damageChainArgs)
      .Field("spawnArgs", &SkillActionCfg::spawnArgs);
  // The common base of active and passive configurations. PassiveSkill::Init walks skillActions in
  // order and skips null entries, so a list with gaps is accepted.
  registry.Class<SpellCfg>("SpellCfg")
      .Constructor<>()
      .Field("blackboard", &SpellCfg::blackboard)
      .Field("skillActions", &SpellCfg::skillActions);
  // Units receive anim, the two times and the two flags as a SkillCast copied on each request, so
  // a change made by a script shows in the next cast that is read, not in one already taken. The
  // cd, randomRate and attackCount variables are handed to units as pointers instead, so changes
  // inside them are seen at once.
  registry.Class<ActiveSkillCfg>("ActiveSkillCfg")
      .Base<SpellCfg>()
      .Constructor<>()
      .Field("anim", &ActiveSkillCfg::anim)
      .Field("skillTime", &ActiveSkillCfg::skillTime)
      .Field("skillActionTime", &ActiveSkillCfg::skillActionTime)
      .Field("isCombo", &ActiveSkillCfg::isCombo)
      .Field("bulletId", &ActiveSkillCfg::bulletId)
      .Field("isNormalAttack", &ActiveSkillCfg::isNormalAttack)
      .Field("skillTriggleType", &ActiveSkillCfg::skillTriggleType)
      .Field("cd", &ActiveSkillCfg::cd)
      .Field("randomRate", &ActiveSkillCfg::randomRate)
      .Field("attackCount", &ActiveSkillCfg::attackCount)
      .Field("targetFinder", &ActiveSkillCfg::targetFinder);
  // Adds no fields of its own for scripts; the blackboard and the actions come from SpellCfg.
  registry.Class<PassiveSkillCfg>("PassiveSkillCfg").Base<SpellCfg>().Constructor<>();
  // The record's accessors live with the configuration types.
  registry.Class<SkillDefine>("SkillDefine")
      .Property("ActiveSkillCfg", [](SkillDefine& record) { return record.ActiveSkillCfg(); })
      .Property("PassiveSkillCfg", [](SkillDefine& record) { return record.PassiveSkillCfg(); });
}

// Registers the live objects. Methods are bound through base class member pointers, so a call from
// a script still reaches the override of the actual class.
void RegisterSkills(lua::Registry& registry) {
  using Units = core::List<std::shared_ptr<Unit>>;
  registry.Class<ActiveSkill>("ActiveSkill")
      .Base<IBulletHit>()
      .Constructor([](std::shared_ptr<Unit> unit, std::shared_ptr<SkillDefine> def) {
        // A script gets its skill from the same factory that the kinds table uses, not from the
        // bare constructor.
        return ActiveSkill::Create(unit, std::move(def));
      })
      .Field("activeSkillCfg", &ActiveSkill::activeSkillCfg)
      .Field("skillDef", &ActiveSkill::skillDef)
      .Property("battle", WeakGetter(&ActiveSkill::battle), WeakSetter(&ActiveSkill::battle))
      .Property("unit", WeakGetter(&ActiveSkill::unit), WeakSetter(&ActiveSkill::unit))
      .Field("targets", &ActiveSkill::targets)
      .Field("cd", &ActiveSkill::cd)
      .Field("normalAttackCount", &ActiveSkill::normalAttackCount)
      .Field("skillRandomRate", &ActiveSkill::skillRandomRate)
      .Property("Level", &ActiveSkill::Level, &ActiveSkill::SetLevel)
      .Field("actions", &ActiveSkill::actions)
      .Event("OnActionStart", &ActiveSkill::OnActionStart)
      .Event("OnSkillStart", &ActiveSkill::OnSkillStart)
      .Event("OnSkillEnd", &ActiveSkill::OnSkillEnd)
      .Event("OnBulletHit", &ActiveSkill::OnBulletHit)
      .Method("Update", &ActiveSkill::Update)
      .Method("IsValid", &ActiveSkill::IsValid)
      .Method("IsStateValid", &ActiveSkill::IsStateValid)
      .Method("IsTargetValid", &ActiveSkill::IsTargetValid)
      .Method("TryTriggerSkill", &ActiveSkill::TryTriggerSkill)
      .Method("ResetCd", &ActiveSkill::ResetCd)
      .Method("CheckTarget", [](ActiveSkill& skill, Units list, std::shared_ptr<TargetFinder> finder) {
        // A null finder answers false, and the short circuit keeps it from being dereferenced.
        return finder && skill.CheckTarget(std::move(list), *finder);
      })
      .Method("FindTarget", [](const ActiveSkill& skill, std::shared_ptr<TargetFinder> finder, Units list) {
        // A null finder yields an empty list, so a script can loop over the result without
        // checking it first.
        return finder ? skill.FindTarget(*finder, list) : Units();
      })
      .Method("FindTarget", [](const ActiveSkill&, engine::Vector2 center, float range, Units list) {
        // Shares its name with the method above and differs by its arguments. The skill it is
        // called on plays no part, since the search is a static function of centre, radius and
        // list.
        return ActiveSkill::FindTarget(center, range, list);
      })
      .Method("StartSkill", &ActiveSkill::StartSkill)
      .Method("StartAction", &ActiveSkill::StartAction)
      .Method("EndSkill", &ActiveSkill::EndSkill)
      .Method("OnNormalAttackStart", &ActiveSkill::OnNormalAttackStart)
      .Method("SkillArgs", &ActiveSkill::SkillArgs);
  // StartSkill needs no binding of its own: the one inherited from ActiveSkill is a virtual call,
  // so a script starting a normal attack also raises the event. OnNormalAttackStart is an event
  // here but a method on ActiveSkill, so the same name means two different things on the two
  // classes.
  registry.Class<NormalAttack>("NormalAttack")
      .Base<ActiveSkill>()
      .Constructor([](std::shared_ptr<Unit> unit, std::shared_ptr<SkillDefine> def) {
        return ActiveSkill::Create<NormalAttack>(unit, std::move(def));
      })
      .Event("OnNormalAttackStart", &NormalAttack::OnNormalAttackStart);
  // No constructor is registered, so scripts work with actions that C++ has made. DoAction and
  // OnBulletHit dispatch virtually, so calling them on a tidal wave or mark action runs that
  // class's own version.
  registry.Class<ActiveSkillAction>("ActiveSkillAction")
      .Field("skillActionCfg", &ActiveSkillAction::skillActionCfg)
      .Property("activeSkill", WeakGetter(&ActiveSkillAction::activeSkill), WeakSetter(&ActiveSkillAction::activeSkill))
      .Property("battle", WeakGetter(&ActiveSkillAction::battle), WeakSetter(&ActiveSkillAction::battle))
      .Property("host", WeakGetter(&ActiveSkillAction::host), WeakSetter(&ActiveSkillAction::host))
      .Field("bulletJumpCount", &ActiveSkillAction::bulletJumpCount)
      .Method("DoAction", &ActiveSkillAction::DoAction)
      .Method("OnBulletHit", &ActiveSkillAction::OnBulletHit);
}

}  // namespace

// The only function here with outside linkage. Base types are registered before the types derived
// from them where both are in this file: SpellCfg before the two skill configurations, ActiveSkill
// before NormalAttack. Keep that order when adding classes.
void RegisterBattleSkillBindings(lua::Registry& registry) {
  RegisterSkillEnums(registry);
  RegisterSkillCfgTypes(registry);
  RegisterSkills(registry);
}
