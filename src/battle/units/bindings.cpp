// Script exposure of the units, their state machines and views. Fields typed by the skills,
// and buffs folders (activeSkills, normalAttack, passiveSkills, buffMgr, a state's skill) are
// exposed by those folders' bindings, which know the types; bloodBar is the life bar's component.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/base/member_access.h"
#include "battle/battle.h"
#include "battle/bindings.h"
#include "battle/map/map_path.h"
#include "battle/units/blackboard.h"
#include "battle/units/chase_state.h"
#include "battle/units/fen_shen_god.h"
#include "battle/units/god.h"
#include "battle/units/god_stand_state.h"
#include "battle/units/i_attackable.h"
#include "battle/units/i_life.h"
#include "battle/units/lei_yun.h"
#include "battle/units/monster.h"
#include "battle/units/monster_run_state.h"
#include "battle/units/patrol_state.h"
#include "battle/units/skill_state.h"
#include "battle/units/stand_state.h"
#include "battle/units/state_machine.h"
#include "battle/units/sword.h"
#include "battle/units/tower.h"
#include "battle/units/unit.h"
#include "battle/units/unit_machines.h"
#include "battle/units/unit_view.h"
#include "battle/units/variable.h"
#include "platform/engine/component.h"
#include "platform/lua/binding.h"
#include "table/records/god_define.h"
#include "table/records/model_define.h"
#include "table/records/monster_define.h"
#include "table/records/tower_define.h"

namespace lua = engine::lua;
using battle_script::ForBattle;
using battle_script::WeakGetter;
using battle_script::WeakSetter;

namespace {

using UnitList = std::optional<core::List<std::shared_ptr<Unit>>>;

// The state enumerations scripts name by their type name.
const StateEnumeration& EnumerationNamed(const std::string& name) {
  // The match is exact and case-sensitive. A further enumeration has to be added to this list
  // before scripts can build machines from it by name.
  for (const StateEnumeration* type : {&StateEnumeration::Of<TowerState>(), &StateEnumeration::Of<SwordState>(),
                                       &StateEnumeration::Of<MonsterState>(), &StateEnumeration::Of<AllState>()}) {
    if (type->name == name) return *type;
  }
  // The function returns a reference and so has no null to give back; an unknown name has to end
  // in an exception.
  throw std::invalid_argument("no state enumeration named \"" + name + "\"");
}

// Scripts hand state arguments as a list of units (a chase target, the unit itself).
StateArgs ArgsOf(const UnitList& units) {
  // Order is kept, since states read their arguments by position: ChaseState takes entry 0 as its
  // own unit in OnInit and as its target in OnEnter. A missing list and an empty one both give
  // empty arguments.
  StateArgs args;
  if (units) {
    for (const auto& unit : *units) args.emplace_back(unit);
  }
  return args;
}

// A Field exposes the member itself, while a Property goes through the getter and setter given.
// Several classes offer both under names that differ only in case: writing towerLevel stores a
// bare number, writing TowerLevel runs SetTowerLevel. The quoted names are what scripts use, so a
// C++ member can be renamed freely but its string cannot.
void RegisterUnitClasses(lua::Registry& registry) {
  // No constructor is given, so scripts cannot create one through this entry. Monster names only
  // Unit as its base here and therefore lists Life, MaxLife and ChangeLife again itself.
  registry.Class<ILife>("ILife")
      .Property("Life", &ILife::Life, &ILife::SetLife)
      .Property("MaxLife", &ILife::MaxLife, &ILife::SetMaxLife)
      .Method("ChangeLife", &ILife::ChangeLife);
  // AttackPower has no setter here, only the rate can be written. The attacking classes below name
  // Unit or God as their base and repeat these two properties with their own accessors.
  registry.Class<IAttackable>("IAttackable")
      .Property("AttackPower", &IAttackable::AttackPower)
      .Property("AttackPowerRate", &IAttackable::AttackPowerRate, &IAttackable::SetAttackPowerRate);
  // Registered ahead of the classes that name it as their base. The battle is held weakly, so it
  // passes through the weak getter and setter instead of being exposed as a plain field. OnDead is
  // an event, to be subscribed to rather than assigned like a field.
  registry.Class<Unit>("Unit")
      .Base<BasicMovable>()
      .Constructor(ForBattle<Unit>())
      .Property("battle", WeakGetter(&Unit::battle), WeakSetter(&Unit::battle))
      .Field("view", &Unit::view)
      .Field("fsm", &Unit::fsm)
      .Event("OnDead", &Unit::OnDead)
      .Property("CenterPos", &Unit::CenterPos, &Unit::SetCenterPos)
      .Property("HeadPos", &Unit::HeadPos, &Unit::SetHeadPos)
      .Property("FootPos", &Unit::FootPos, &Unit::SetFootPos)
      .Method("Update", &Unit::Update)
      .Method("UpdateStandState", &Unit::UpdateStandState)
      .Method("AddSkill", &Unit::AddSkill)
      .Method("AddActiveSkill", &Unit::AddActiveSkill)
      .Method("AddPassiveSkill", &Unit::AddPassiveSkill)
      .Method("DispatchDead", &Unit::DispatchDead)
      .Method("DamageWithRate", &Unit::DamageWithRate);
  // The lower-case rates and numbers are the raw members; the capitalised properties run the
  // tower's own accessors. Forge reads the member through a small lambda but writes through
  // SetForge, so the two directions are not symmetric. AttackPower is read-only, although the raw
  // attackPower field can be written.
  registry.Class<Tower>("Tower")
      .Base<Unit>()
      // Without a type the tower only stores its id (the record and attack power stay unset).
      .Constructor([](std::shared_ptr<Battle> battle, std::int32_t towerId, std::optional<std::int32_t> towerType) {
        // A call with battle and id 7 takes the second branch; adding a type, say 2, takes Create.
        // A type of 0 still counts as given, because the test is for presence and not for the
        // value.
        return towerType ? Tower::Create(battle, towerId, *towerType) : std::make_shared<Tower>(battle, towerId);
      })
      .Field("gridPos", &Tower::gridPos)
      .Field("towerDef", &Tower::towerDef)
      .Field("working", &Tower::working)
      .Field("towerId", &Tower::towerId)
      .Field("towerKind", &Tower::towerKind)
      .Field("towerLevel", &Tower::towerLevel)
      .Field("forge", &Tower::forge)
      .Field("attackPowerRate", &Tower::attackPowerRate)
      .Field("rangeRate", &Tower::rangeRate)
      .Field("attackSpeedRate", &Tower::attackSpeedRate)
      .Field("attackSpeed", &Tower::attackSpeed)
      .Field("attackPower", &Tower::attackPower)
      .Property("TowerLevel", &Tower::TowerLevel, &Tower::SetTowerLevel)
      .Property("Forge", [](const Tower& t) { return t.forge; }, &Tower::SetForge)
      .Property("AttackPower", &Tower::AttackPower)
      .Property("AttackPowerRate", &Tower::AttackPowerRate, &Tower::SetAttackPowerRate)
      .Property("RangeRate", &Tower::RangeRate, &Tower::SetRangeRate)
      .Property("AttackSpeedRate", &Tower::AttackSpeedRate, &Tower::SetAttackSpeedRate)
      .Method("SetAttackPower", &Tower::SetAttackPower)
      .Method("SetRange", &Tower::SetRange)
      .Method("SetAttackSpeed", &Tower::SetAttackSpeed);
  // The optional id stands in the middle of the arguments, so a script that wants only the path
  // must pass nil in its place. Life and MaxLife run the accessors, while life and maxLife are the
  // bare members, and a write to those bypasses SetLife and SetMaxLife.
  registry.Class<Monster>("Monster")
      .Base<Unit>()
      // Without an id the monster only stores its path (the record and numbers stay unset).
      .Constructor([](std::shared_ptr<Battle> battle, std::optional<std::int32_t> monsterId,
                      std::shared_ptr<MapPath> path) {
        // Only one branch is evaluated, so the path is moved from once even though both branches
        // name it. As with the tower, an id of 0 counts as given.
        return monsterId ? Monster::Create(battle, *monsterId, std::move(path))
                         : std::make_shared<Monster>(battle, std::move(path));
      })
      .Field("monsterDef", &Monster::monsterDef)
      .Field("path", &Monster::path)
      .Field("wayPoint", &Monster::wayPoint)
      .Field("spd", &Monster::spd)
      .Field("gold", &Monster::gold)
      .Field("stun", &Monster::stun)
      .Field("knockback", &Monster::knockback)
      .Field("spdBuffs", &Monster::spdBuffs)
      .Field("life", &Monster::life)
      .Field("maxLife", &Monster::maxLife)
      .Field("moveDist", &Monster::moveDist)
      .Field("bloodBar", &Monster::bloodBar)
      .Event("OnSpeedChanged", &Monster::OnSpeedChanged)
      .Property("Life", &Monster::Life, &Monster::SetLife)
      .Property("MaxLife", &Monster::MaxLife, &Monster::SetMaxLife)
      .Method("ChangeLife", &Monster::ChangeLife)
      .Method("ResetSpd", &Monster::ResetSpd)
      .Method("World2UIPosition", &Monster::World2UIPosition);
  // Unlike Tower and Monster, a god has no short form: the id is required and construction goes
  // through Create. Range, cooldown and skill levels each have a raw field and a Set method;
  // assigning the field does not run the method.
  registry.Class<God>("God")
      .Base<Unit>()
      .Constructor([](std::shared_ptr<Battle> battle, std::int32_t id) { return God::Create(battle, id); })
      .Field("id", &God::id)
      .Field("godDef", &God::godDef)
      .Field("working", &God::working)
      .Field("godLevel", &God::godLevel)
      .Field("attackPower", &God::attackPower)
      .Field("attackPowerRate", &God::attackPowerRate)
      .Field("range", &God::range)
      .Field("attackCd", &God::attackCd)
      .Field("skillLevels", &God::skillLevels)
      .Property("AttackPower", &God::AttackPower)
      .Property("AttackPowerRate", &God::AttackPowerRate, &God::SetAttackPowerRate)
      .Method("SetRange", &God::SetRange)
      .Method("SetAttackCd", &God::SetAttackCd)
      .Method("SetSkillLevels", &God::SetSkillLevels)
      .Method("RefreshSkinAddition", &God::RefreshSkinAddition);
  // Everything but the constructor comes from God. It needs its own one because the constructor
  // registered for God calls God::Create.
  registry.Class<FenShenGod>("FenShenGod").Base<God>().Constructor([](std::shared_ptr<Battle> battle, std::int32_t id) {
    // Create runs Init on the finished object before handing it over, so a script never receives
    // an uninitialised clone from here.
    return FenShenGod::Create(battle, id);
  });
  // The host must be a Tower here, whereas LeiYun accepts any Unit. The AttackPower property is
  // read-only, but the raw attackPower field is exposed next to it.
  registry.Class<Sword>("Sword")
      .Base<Unit>()
      .Constructor([](std::shared_ptr<Battle> battle, std::shared_ptr<Tower> host, float attackRate) {
        // The host is moved because this lambda owns its copy of the pointer and has no further
        // use for it.
        return Sword::Create(battle, std::move(host), attackRate);
      })
      .Field("host", &Sword::host)
      .Field("attackPower", &Sword::attackPower)
      .Property("AttackPower", &Sword::AttackPower)
      .Property("AttackPowerRate", &Sword::AttackPowerRate, &Sword::SetAttackPowerRate);
  // The reverse of Sword in one respect: AttackPower has a setter, and no raw attackPower field is
  // exposed.
  registry.Class<LeiYun>("LeiYun")
      .Base<Unit>()
      .Constructor([](std::shared_ptr<Battle> battle, std::shared_ptr<Unit> host, float attackRate) {
        return LeiYun::Create(battle, std::move(host), attackRate);
      })
      .Field("host", &LeiYun::host)
      .Field("range", &LeiYun::range)
      .Property("AttackPower", &LeiYun::AttackPower, &LeiYun::SetAttackPower)
      .Property("AttackPowerRate", &LeiYun::AttackPowerRate, &LeiYun::SetAttackPowerRate);
}

// Covers the state enumerations, the states, the machine that runs them, and the blackboard with
// its variables. IState is registered ahead of the states that name it as their base.
void RegisterStateClasses(lua::Registry& registry) {
  // The machine functions below take a state as a plain integer. These enumerations give scripts
  // names for those numbers, and a machine should be passed values of the enumeration it was
  // created from.
  registry.Enum<TowerState>("TowerState").Value("Stand", TowerState::Stand).Value("Skill", TowerState::Skill);
  registry.Enum<SwordState>("SwordState")
      .Value("Patrol", SwordState::Patrol)
      .Value("Chase", SwordState::Chase)
      .Value("Skill", SwordState::Skill);
  registry.Enum<MonsterState>("MonsterState").Value("MonsterRun", MonsterState::MonsterRun);
  // Repeats names found in the other enumerations, such as MonsterRun and Skill. Equal names do
  // not promise equal numbers, so values should not be carried from one enumeration to another.
  registry.Enum<AllState>("AllState")
      .Value("MonsterRun", AllState::MonsterRun)
      .Value("Skill", AllState::Skill)
      .Value("Stand", AllState::Stand);
  // The calls with arguments go through ArgsOf, because a script supplies a list of units and the
  // state expects StateArgs. OnExit and OnUpdate take none and are bound directly. TryEnter passes
  // its result back to the script.
  registry.Class<IState>("IState")
      .Method("OnInit", [](IState& s, const UnitList& args) { s.OnInit(ArgsOf(args)); })
      .Method("OnEnter", [](IState& s, const UnitList& args) { s.OnEnter(ArgsOf(args)); })
      .Method("OnExit", &IState::OnExit)
      .Method("OnUpdate", &IState::OnUpdate)
      .Method("TryEnter", [](IState& s, const UnitList& args) { return s.TryEnter(ArgsOf(args)); });
  // The owning unit can be read but not replaced from scripts; the same holds for the other states
  // below.
  registry.Class<StandState>("StandState").Base<IState>().Property("unit", WeakGetter(&StandState::unit));
  // The numbers are raw fields, so a script's write takes effect without any check here.
  registry.Class<SkillState>("SkillState")
      .Base<IState>()
      .Property("unit", WeakGetter(&SkillState::unit))
      .Field("skillTime", &SkillState::skillTime)
      .Field("step", &SkillState::step)
      .Field("skillSpd", &SkillState::skillSpd)
      .Field("cdSpd", &SkillState::cdSpd);
  registry.Class<PatrolState>("PatrolState")
      .Base<IState>()
      .Property("unit", WeakGetter(&PatrolState::unit))
      .Field("target", &PatrolState::target);
  // Calling MoveToTarget from a script makes one frame's move without the range test that OnUpdate
  // performs first.
  registry.Class<ChaseState>("ChaseState")
      .Base<IState>()
      .Property("unit", WeakGetter(&ChaseState::unit))
      .Field("target", &ChaseState::target)
      .Method("MoveToTarget", &ChaseState::MoveToTarget);
  // The owner is exposed as monster here, not as unit. FindNewTarget and MoveToTarget are called
  // as statements inside lambdas, so any value they return does not reach the script; IsStun does
  // return its answer.
  registry.Class<MonsterRunState>("MonsterRunState")
      .Base<IState>()
      .Property("monster", WeakGetter(&MonsterRunState::monster))
      .Field("hasMoveTarget", &MonsterRunState::hasMoveTarget)
      .Field("targetPos", &MonsterRunState::targetPos)
      .Property("battle", WeakGetter(&MonsterRunState::battle))
      .Field("knockback", &MonsterRunState::knockback)
      .Method("IsStun", [](const MonsterRunState& s) { return s.IsStun(); })
      .Method("FindNewTarget", [](MonsterRunState& s) { s.FindNewTarget(); })
      .Method("MoveToTarget", [](MonsterRunState& s) { s.MoveToTarget(); });
  // The owner's name differs again: scripts read god on this state, not unit.
  registry.Class<GodStandState>("GodStandState").Base<IState>().Property("god", WeakGetter(&GodStandState::god));

  // There is no constructor: scripts obtain a machine from one of the static functions. The
  // generic ones need the name of an enumeration, while the three Make functions are bound
  // directly and have their own parameters. Pause is a plain field, so it is assigned and not
  // called.
  registry.Class<StateMachine>("StateMachine")
      .Field("Pause", &StateMachine::Pause)
      .Event("OnStateChanged", &StateMachine::OnStateChanged)
      .Static("Create", [](const std::string& type, const UnitList& args) {
        // The name is resolved before the machine is created, so an unknown one throws and leaves
        // no half-built machine behind.
        return StateMachine::Create(EnumerationNamed(type), ArgsOf(args));
      })
      .Static("CreateWithInitState", [](const std::string& type, std::int32_t startState, const UnitList& args) {
        // The start state is handed on as given; this layer does not test whether the number
        // belongs to the enumeration.
        return StateMachine::CreateWithInitState(EnumerationNamed(type), startState, ArgsOf(args));
      })
      .Static("MakeStandMachine", &MakeStandMachine)
      .Static("MakeSwordMachine", &MakeSwordMachine)
      .Static("MakeMonsterMachine", &MakeMonsterMachine)
      .Method("ChangeState", [](StateMachine& m, std::int32_t state, const UnitList& args) {
        // The result is returned to the script, unlike that of ForceChangeState. Passing nil as
        // the list equals the empty StateArgs that ChaseState uses when it goes back to Patrol.
        return m.ChangeState(state, ArgsOf(args));
      })
      .Method("ForceChangeState", [](StateMachine& m, std::int32_t state, const UnitList& args) {
        m.ForceChangeState(state, ArgsOf(args));
      })
      .Method("Fire", [](StateMachine& m, const std::string& name, const UnitList& args) { m.Fire(name, ArgsOf(args)); })
      .Method("Update", &StateMachine::Update)
      .Method("Dispose", &StateMachine::Dispose)
      .Property("CurrentState", &StateMachine::CurrentState)
      .Method("GetState", [](const StateMachine& m, std::int32_t state) { return m.GetState(state); });

  registry.Enum<BlackboardFieldType>("BlackboardFieldType")
      .Value("Int", BlackboardFieldType::Int)
      .Value("Float", BlackboardFieldType::Float);
  // A plain record whose fieldType decides which number counts. With type Float, intValue 7 and
  // floatValue 2.5, a float read gives 2.5 and an integer read gives 2; the 7 is ignored.
  registry.Value<BlackboardField>("BlackboardField")
      .Constructor<>()
      .Field("name", &BlackboardField::name)
      .Field("fieldType", &BlackboardField::fieldType)
      .Field("intValue", &BlackboardField::intValue)
      .Field("floatValue", &BlackboardField::floatValue);
  // Only the two typed getters are offered, so a script that must tell a missing name from a
  // stored 0 has to look through blackboardFields. Setting instance affects GetBlackboardFields,
  // not the lookups on a particular object.
  registry.Class<Blackboard>("Blackboard")
      .Constructor<>()
      .Field("blackboardFields", &Blackboard::blackboardFields)
      .StaticField("instance", &Blackboard::instance)
      .Method("GetBlackboardFloatValue", &Blackboard::GetBlackboardFloatValue)
      .Method("GetBlackboardIntValue", &Blackboard::GetBlackboardIntValue)
      .Static("GetBlackboardFields", &Blackboard::GetBlackboardFields);
  // The third value has the same name as the record type registered above, but it is a member of
  // ValueType and not that type.
  registry.Enum<ValueType>("ValueType")
      .Value("Int", ValueType::Int)
      .Value("Float", ValueType::Float)
      .Value("BlackboardField", ValueType::BlackboardField);
  // valueType, intV, floatV and value are raw members that can be set independently of each other.
  // BlackboardV goes through its getter and setter.
  registry.Class<Variable>("Variable")
      .Constructor<>()
      .Field("valueType", &Variable::valueType)
      .Field("intV", &Variable::intV)
      .Field("floatV", &Variable::floatV)
      .Field("value", &Variable::value)
      .Property("BlackboardV", &Variable::BlackboardV, &Variable::SetBlackboardV)
      .Method("GetIntValue", &Variable::GetIntValue)
      .Method("GetFloatValue", &Variable::GetFloatValue);
}

// Kept apart from the unit classes because a view is an engine component, with engine::Component
// as its base instead of Unit.
void RegisterViewClasses(lua::Registry& registry) {
  // The unit is held weakly and can be both read and replaced. The static properties belong to the
  // class and not to one view. Initiallize must keep this spelling, since scripts call it by that
  // string.
  registry.Class<UnitView>("UnitView")
      .Base<engine::Component>()
      .Property("unit", WeakGetter(&UnitView::unit), WeakSetter(&UnitView::unit))
      .Field("anim", &UnitView::anim)
      .Field("rotate", &UnitView::rotate)
      .Field("centerPoint", &UnitView::centerPoint)
      .Field("headPoint", &UnitView::headPoint)
      .Field("footPoint", &UnitView::footPoint)
      .Constant("TD_SHADER_NAME", std::string(UnitView::TD_SHADER_NAME))
      .Static("Initiallize", &UnitView::Initiallize)
      .StaticProperty("_HighLight", &UnitView::_HighLight)
      .StaticProperty("_Color", &UnitView::_Color)
      .StaticProperty("_Gray", &UnitView::_Gray)
      .StaticProperty("_TintColor", &UnitView::_TintColor)
      .Method("PlayAnim", &UnitView::PlayAnim)
      .Method("ResetToStand", &UnitView::ResetToStand)
      .Method("FaceToPos", &UnitView::FaceToPos)
      .Method("BackToPos", &UnitView::BackToPos)
      .Method("FaceToUnit", &UnitView::FaceToUnit)
      .Method("BlinkOneColor", &UnitView::BlinkOneColor)
      .Method("SetColor", &UnitView::SetColor)
      .Method("GetAttachTr", &UnitView::GetAttachTr);
}

}  // namespace

// The single entry point for this folder's script classes; it has to run before scripts use any of
// them.
void RegisterBattleUnitBindings(lua::Registry& registry) {
  // Needs no registry, unlike the calls after it. It stands first so that it is done before the
  // functions that create machines are exposed.
  RegisterUnitStates();
  RegisterUnitClasses(registry);
  RegisterStateClasses(registry);
  RegisterViewClasses(registry);
}
