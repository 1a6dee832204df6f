#include "battle/bindings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/actions.h"
#include "battle/basic_movable.h"
#include "battle/battle.h"
#include "battle/battle_analytics.h"
#include "battle/battle_define.h"
#include "battle/battle_event.h"
#include "battle/battle_func.h"
#include "battle/battle_info.h"
#include "battle/battle_layer.h"
#include "battle/battle_log.h"
#include "battle/battle_mode.h"
#include "battle/battle_property.h"
#include "battle/battle_record.h"
#include "battle/battle_state.h"
#include "battle/battle_timer.h"
#include "battle/battle_update.h"
#include "battle/big_int.h"
#include "battle/bullet.h"
#include "battle/bullet_mgr.h"
#include "battle/dir.h"
#include "battle/god.h"
#include "battle/god_info.h"
#include "battle/grid_pos.h"
#include "battle/i_deadable.h"
#include "battle/i_movable.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "battle/monster.h"
#include "battle/rainbow.h"
#include "battle/rune.h"
#include "battle/spawn_mgr.h"
#include "battle/tech.h"
#include "battle/timer_node.h"
#include "battle/tower.h"
#include "battle/tower_kind.h"
#include "battle/tower_level.h"
#include "battle/unit.h"
#include "battle/unit_view.h"
#include "battle/util.h"
#include "platform/engine/component.h"
#include "platform/lua/binding.h"
#include "platform/lua/stack_any.h"

namespace lua = engine::lua;

namespace {

// Members refer to their battle (or unit) weakly: scripts read the object, or nil once it is
// gone, and may point the member at another one.
template <typename T, typename C>
auto WeakGetter(std::weak_ptr<T> C::*field) {
  return [field](const C& owner) { return (owner.*field).lock(); };
}
template <typename T, typename C>
auto WeakSetter(std::weak_ptr<T> C::*field) {
  return [field](C& owner, std::shared_ptr<T> value) { owner.*field = std::move(value); };
}

// The constructor of a member that is made for one battle.
template <typename T>
auto ForBattle() {
  return [](std::shared_ptr<Battle> battle) { return std::make_shared<T>(battle); };
}

std::vector<std::string> Texts(const lua::Params& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const auto& value : values) texts.push_back(value.ToText());
  return texts;
}

void RegisterEnums(lua::Registry& registry) {
  registry.Enum<BattleState>("BattleState").Value("Run", BattleState::Run).Value("Stop", BattleState::Stop);
  registry.Enum<BattleMode>("BattleMode").Value("Pve", BattleMode::Pve).Value("Challenge", BattleMode::Challenge);
  registry.Enum<Dir>("Dir")
      .Value("Right", Dir::Right)
      .Value("Up", Dir::Up)
      .Value("Left", Dir::Left)
      .Value("Down", Dir::Down)
      .Value("Invalid", Dir::Invalid);
  registry.Enum<TowerKind>("TowerKind")
      .Value("Melee", TowerKind::Melee)
      .Value("Range", TowerKind::Range)
      .Value("Magic", TowerKind::Magic);
}

void RegisterSetUpRecord(lua::Registry& registry) {
  registry.Value<GridPos>("GridPos")
      .Constructor<>()
      .Constructor<std::int32_t, std::int32_t>()
      .Field("x", &GridPos::x)
      .Field("y", &GridPos::y);

  registry.Class<Rainbow>("Rainbow")
      .Constructor<>()
      .Field("unlocked", &Rainbow::unlocked)
      .Field("lastTime", &Rainbow::lastTime)
      .Field("nextTime", &Rainbow::nextTime);
  registry.Class<TowerLevel>("TowerLevel")
      .Constructor<>()
      .Constructor<std::int32_t, std::int32_t, std::int32_t>()
      .Field("upgradeType", &TowerLevel::upgradeType)
      .Field("level", &TowerLevel::level)
      .Field("forge", &TowerLevel::forge);
  registry.Class<Rune>("Rune")
      .Constructor<>()
      .Constructor<std::int32_t, std::int32_t>()
      .Field("id", &Rune::id)
      .Field("level", &Rune::level);
  registry.Class<Tech>("Tech")
      .Constructor<>()
      .Constructor<std::int32_t, std::int32_t>()
      .Field("type", &Tech::type)
      .Field("level", &Tech::level);
  registry.Class<GodInfo>("GodInfo")
      .Constructor<>()
      .Field("id", &GodInfo::id)
      .Field("level", &GodInfo::level)
      .Field("blessLevels", &GodInfo::blessLevels)
      .Field("skins", &GodInfo::skins);

  registry.Value<BattleInfo>("BattleInfo")
      .Constructor<>()
      .Field("mapId", &BattleInfo::mapId)
      .Field("wave", &BattleInfo::wave)
      .Field("best", &BattleInfo::best)
      .Field("buffs", &BattleInfo::buffs)
      .Field("towerLevels", &BattleInfo::towerLevels)
      .Field("runes", &BattleInfo::runes)
      .Field("techs", &BattleInfo::techs)
      .Field("paths", &BattleInfo::paths)
      .Field("towerKindLevels", &BattleInfo::towerKindLevels)
      .Field("gods", &BattleInfo::gods)
      .Field("rainbow", &BattleInfo::rainbow)
      .Field("serverTime", &BattleInfo::serverTime)
      .Field("challengeId", &BattleInfo::challengeId)
      .Field("goldPosition", &BattleInfo::goldPosition)
      .Field("rainbowPosition", &BattleInfo::rainbowPosition)
      .Field("powerSave", &BattleInfo::powerSave)
      .Field("battleMode", &BattleInfo::battleMode)
      .Field("uiPanel", &BattleInfo::uiPanel)
      .Method("GetTowerLevel", &BattleInfo::GetTowerLevel)
      .Method("GetTowerForge", &BattleInfo::GetTowerForge)
      .Method("TowerLevelUp", &BattleInfo::TowerLevelUp)
      .Method("TowerForgeUp", &BattleInfo::TowerForgeUp)
      .Method("GodLevelUp", &BattleInfo::GodLevelUp)
      .Method("GetGodLevel", &BattleInfo::GetGodLevel)
      .Method("GetGodById", &BattleInfo::GetGodById)
      .Method("GetPath", &BattleInfo::GetPath);

  registry.Class<BattleEvent>("BattleEvent")
      .Constructor<>()
      .Event("AddGoldEvent", &BattleEvent::AddGoldEvent)
      .Event("GameOverEvent", &BattleEvent::GameOverEvent)
      .Event("KillEnemyEvent", &BattleEvent::KillEnemyEvent)
      .Event("PveBestEvent", &BattleEvent::PveBestEvent)
      .Event("RainbowEvent", &BattleEvent::RainbowEvent)
      .Event("MonsterThreat", &BattleEvent::MonsterThreat)
      .Event("DamageEvent", &BattleEvent::DamageEvent)
      .Event("WaveStartEvent", &BattleEvent::WaveStartEvent)
      .Event("MonsterSpawned", &BattleEvent::MonsterSpawned)
      .Method("DispatchAddGoldEvent", &BattleEvent::DispatchAddGoldEvent)
      .Method("DispatchGameOver", &BattleEvent::DispatchGameOver)
      .Method("DispatchKillEnemy", &BattleEvent::DispatchKillEnemy)
      .Method("DispatchPveBest", &BattleEvent::DispatchPveBest)
      .Method("DispatchRainbow", &BattleEvent::DispatchRainbow)
      .Method("DispatchMonsterThreat", &BattleEvent::DispatchMonsterThreat)
      .Method("DispatchDamage", &BattleEvent::DispatchDamage)
      .Method("DispatchWaveStart", &BattleEvent::DispatchWaveStart)
      .Method("DispatchMonsterSpawned", &BattleEvent::DispatchMonsterSpawned);
}

// Script callbacks get the user data as an array (from index 1); the values are the ones the
// script passed after the callback, tables and functions included.
void RegisterTimer(lua::Registry& registry) {
  registry.Class<TimerNode>("TimerNode")
      .Constructor<>()
      .Field("ExpireTick", &TimerNode::ExpireTick)
      .Field("CallbackWithArgs", &TimerNode::CallbackWithArgs)
      .Field("Callback", &TimerNode::Callback)
      .Field("UserData", &TimerNode::UserData)
      .Method("HasCallback", &TimerNode::HasCallback);

  registry.Class<BattleTimer>("BattleTimer")
      .Constructor<>()
      .Constant("TimeNearShift", BattleTimer::TimeNearShift)
      .Constant("TimeNearNum", BattleTimer::TimeNearNum)
      .Constant("TimeNearMask", BattleTimer::TimeNearMask)
      .Constant("TimeLevelShift", BattleTimer::TimeLevelShift)
      .Constant("TimeLevelNum", BattleTimer::TimeLevelNum)
      .Constant("TimeLevelMask", BattleTimer::TimeLevelMask)
      .Static("SecondsToTicks", &BattleTimer::SecondsToTicks)
      .Method("NextFrame", &BattleTimer::NextFrame)
      .Method("TimeOut", lua::Select<std::shared_ptr<TimerNode>(float, OnTimeOut)>(&BattleTimer::TimeOut))
      .Method("TimeOut",
              [](BattleTimer& timer, float time, OnTimeOutWithArgs callback, const lua::Params& userData) {
                TimerUserData data;
                data.reserve(userData.size());
                for (const auto& value : userData) data.push_back(lua::ToAny(value));
                return timer.TimeOut(time, std::move(callback), std::move(data));
              })
      .Method("RemoveTimer", &BattleTimer::RemoveTimer)
      .Method("Update", &BattleTimer::Update)
      .Property("Index", &BattleTimer::Index);
}

void RegisterRecord(lua::Registry& registry) {
  registry.Enum<BattleRecord::RecordType>("BattleRecord.RecordType")
      .Value("KillAllMonsters", BattleRecord::RecordType::KillAllMonsters)
      .Value("WakeTower", BattleRecord::RecordType::WakeTower)
      .Value("SleepTower", BattleRecord::RecordType::SleepTower)
      .Value("MoveTower", BattleRecord::RecordType::MoveTower)
      .Value("SellTower", BattleRecord::RecordType::SellTower)
      .Value("BuildTower", BattleRecord::RecordType::BuildTower)
      .Value("ChangeProperty", BattleRecord::RecordType::ChangeProperty)
      .Value("BuildGod", BattleRecord::RecordType::BuildGod)
      .Value("SellGod", BattleRecord::RecordType::SellGod)
      .Value("MoveGod", BattleRecord::RecordType::MoveGod)
      .Value("WakeGod", BattleRecord::RecordType::WakeGod)
      .Value("SleepGod", BattleRecord::RecordType::SleepGod);

  using OneRecord = BattleRecord::OneRecord;
  registry.Value<OneRecord>("BattleRecord.OneRecord")
      .Constructor<>()
      .Constructor([](BattleRecord::RecordType type, std::optional<std::vector<std::int32_t>> args,
                      std::optional<engine::Ref<engine::SceneObject>> go) {
        return OneRecord{type, args.value_or(std::vector<std::int32_t>{}), go.value_or(nullptr)};
      })
      .Field("type", &OneRecord::type)
      .Field("args", &OneRecord::args)
      .Field("go", &OneRecord::go);

  registry.Class<BattleRecord>("BattleRecord")
      .Constructor<>()
      .Field("records", &BattleRecord::records)
      .Method("Record", &BattleRecord::Record);
}

void RegisterUnits(lua::Registry& registry) {
  registry.Class<IDeadable>("IDeadable").Property("IsDead", &IDeadable::IsDead, &IDeadable::SetIsDead);
  registry.Class<IMovable>("IMovable")
      .Base<IDeadable>()
      .Property("LastPos", &IMovable::LastPos, &IMovable::SetLastPos)
      .Property("Pos", &IMovable::Pos, &IMovable::SetPos)
      .Property("LastRotation", &IMovable::LastRotation, &IMovable::SetLastRotation)
      .Property("Rotation", &IMovable::Rotation, &IMovable::SetRotation)
      .Method("SetViewPos", &IMovable::SetViewPos);
  registry.Class<BasicMovable>("BasicMovable")
      .Base<IMovable>()
      .Field("pos", &BasicMovable::pos)
      .Field("lastPos", &BasicMovable::lastPos)
      .Field("rotation", &BasicMovable::rotation)
      .Field("lastRotation", &BasicMovable::lastRotation);

  registry.Class<Unit>("Unit")
      .Base<BasicMovable>()
      .Constructor(ForBattle<Unit>())
      .Property("battle", WeakGetter(&Unit::battle), WeakSetter(&Unit::battle))
      .Field("view", &Unit::view)
      .Event("OnDead", &Unit::OnDead)
      .Method("Update", &Unit::Update)
      .Method("DispatchDead", &Unit::DispatchDead);
  registry.Class<Tower>("Tower")
      .Base<Unit>()
      .Constructor([](std::shared_ptr<Battle> battle, std::int32_t towerId) {
        return std::make_shared<Tower>(battle, towerId);
      })
      .Field("gridPos", &Tower::gridPos)
      .Field("working", &Tower::working)
      .Field("towerId", &Tower::towerId)
      .Field("towerKind", &Tower::towerKind)
      .Field("attackSpeed", &Tower::attackSpeed)
      .Method("SetAttackSpeed", &Tower::SetAttackSpeed);
  registry.Class<Monster>("Monster")
      .Base<Unit>()
      .Constructor([](std::shared_ptr<Battle> battle, std::shared_ptr<MapPath> path) {
        return std::make_shared<Monster>(battle, std::move(path));
      })
      .Field("path", &Monster::path)
      .Field("gold", &Monster::gold)
      .Field("moveDist", &Monster::moveDist);
  registry.Class<God>("God")
      .Base<Unit>()
      .Constructor([](std::shared_ptr<Battle> battle, std::int32_t id) { return std::make_shared<God>(battle, id); })
      .Field("id", &God::id)
      .Field("working", &God::working);
  registry.Class<UnitView>("UnitView")
      .Base<engine::Component>()
      .Property("unit", WeakGetter(&UnitView::unit), WeakSetter(&UnitView::unit));

  registry.Class<Bullet>("Bullet")
      .Base<BasicMovable>()
      .Constructor([](std::shared_ptr<Unit> host, std::shared_ptr<Unit> target) {
        return std::make_shared<Bullet>(std::move(host), std::move(target));
      })
      .Field("bulletGo", &Bullet::bulletGo)
      .Field("host", &Bullet::host)
      .Field("target", &Bullet::target)
      .Property("battle", WeakGetter(&Bullet::battle), WeakSetter(&Bullet::battle))
      .Method("Update", &Bullet::Update)
      .Method("Destroy", &Bullet::Destroy);
}

void RegisterMembers(lua::Registry& registry) {
  registry.Class<MapPath>("MapPath")
      .Constructor<>()
      .Field("path", &MapPath::path)
      .Field("pathIndexMap", &MapPath::pathIndexMap)
      .Method("SetPath", &MapPath::SetPath);
  registry.Class<Map>("Map")
      .Constructor(ForBattle<Map>())
      .Property("battle", WeakGetter(&Map::battle), WeakSetter(&Map::battle))
      .Field("paths", &Map::paths)
      .Field("levelWorldMapId", &Map::levelWorldMapId);
  registry.Class<SpawnMgr>("SpawnMgr")
      .Constructor(ForBattle<SpawnMgr>())
      .Property("battle", WeakGetter(&SpawnMgr::battle), WeakSetter(&SpawnMgr::battle))
      .Field("spawnTimer", &SpawnMgr::spawnTimer)
      .Field("pathIndex", &SpawnMgr::pathIndex)
      .Field("leftMonsterCount", &SpawnMgr::leftMonsterCount)
      .Field("curWave", &SpawnMgr::curWave)
      .Method("IsSpawnAllMonster", &SpawnMgr::IsSpawnAllMonster)
      .Method("Update", &SpawnMgr::Update);
  registry.Class<Actions>("Actions")
      .Constructor(ForBattle<Actions>())
      .Property("battle", WeakGetter(&Actions::battle), WeakSetter(&Actions::battle))
      .Method("SpawnTower", &Actions::SpawnTower)
      .Method("SpawnGod", &Actions::SpawnGod)
      .Method("DespawnUnit", &Actions::DespawnUnit)
      .Method("DespawnMonster", &Actions::DespawnMonster);
  registry.Class<BulletMgr>("BulletMgr")
      .Constructor(ForBattle<BulletMgr>())
      .Field("bullets", &BulletMgr::bullets)
      .Property("battle", WeakGetter(&BulletMgr::battle), WeakSetter(&BulletMgr::battle))
      .Method("Update", &BulletMgr::Update);

  registry.Class<BattleProperty>("BattleProperty")
      .Constructor<>()
      .Field("buffDoubleAttack", &BattleProperty::buffDoubleAttack)
      .Field("runeMonsterDropMoreGoldRate", &BattleProperty::runeMonsterDropMoreGoldRate)
      .Field("runeAdditionalTowerAttackPower", &BattleProperty::runeAdditionalTowerAttackPower)
      .Field("runeAdditionalTowerCritDamge", &BattleProperty::runeAdditionalTowerCritDamge)
      .Field("kindAdditions", &BattleProperty::kindAdditions)
      .Field("techAdditions", &BattleProperty::techAdditions)
      .Field("godAdditionalTowerAttackPower", &BattleProperty::godAdditionalTowerAttackPower)
      .Field("godAdditionalTowerCritDamage", &BattleProperty::godAdditionalTowerCritDamage)
      .Field("godAdditionalTowerCritRate", &BattleProperty::godAdditionalTowerCritRate)
      .Field("godAdditionalTowerAttackSpeed", &BattleProperty::godAdditionalTowerAttackSpeed)
      .Field("godAdditionalTowerRange", &BattleProperty::godAdditionalTowerRange);

  using Damage = BattleAnalytics::Damage;
  using DamageInfo = BattleAnalytics::DamageInfo;
  registry.Class<Damage>("BattleAnalytics.Damage")
      .Constructor<>()
      .Field("id", &Damage::id)
      .Field("isTower", &Damage::isTower)
      .Field("damage", &Damage::damage);
  registry.Value<DamageInfo>("BattleAnalytics.DamageInfo")
      .Constructor<>()
      .Field("id", &DamageInfo::id)
      .Field("isTower", &DamageInfo::isTower)
      .Field("damage", &DamageInfo::damage)
      .Field("damageRate", &DamageInfo::damageRate);
  registry.Class<BattleAnalytics>("BattleAnalytics")
      .Constructor([](std::shared_ptr<BattleEvent> battleEvent) {
        return std::make_shared<BattleAnalytics>(std::move(battleEvent));
      })
      .Field("damages", &BattleAnalytics::damages)
      .Method("OnDamage", &BattleAnalytics::OnDamage)
      .Method("OnWaveStart", &BattleAnalytics::OnWaveStart)
      .Method("GetDamageAnalytics", &BattleAnalytics::GetDamageAnalytics);
}

void RegisterBattle(lua::Registry& registry) {
  // Members refer back to the battle weakly, so the battle is made shared from the start.
  registry.Class<Battle>("Battle")
      .Constructor([](const BattleInfo& battleInfo) { return Battle::Create(battleInfo); })
      .Field("monsters", &Battle::monsters)
      .Field("towers", &Battle::towers)
      .Field("gods", &Battle::gods)
      .Field("moveUnits", &Battle::moveUnits)
      .Field("units", &Battle::units)
      .Field("battleInfo", &Battle::battleInfo)
      .Field("spawnMgr", &Battle::spawnMgr)
      .Field("map", &Battle::map)
      .Field("actions", &Battle::actions)
      .Field("poolRoot", &Battle::poolRoot)
      .Field("battleEvent", &Battle::battleEvent)
      .Field("bulletMgr", &Battle::bulletMgr)
      .Field("battleTimer", &Battle::battleTimer)
      .Field("battleProperty", &Battle::battleProperty)
      .Field("battleRecord", &Battle::battleRecord)
      .Field("isPause", &Battle::isPause)
      .Field("battleState", &Battle::battleState)
      .Field("battleAnalytics", &Battle::battleAnalytics)
      .Field("lastMonsterDiePosition", &Battle::lastMonsterDiePosition)
      .Field("uiPool", &Battle::uiPool)
      .Method("Update", &Battle::Update)
      .Method("UpdateView", &Battle::UpdateView)
      .Method("CheckGameWin", &Battle::CheckGameWin)
      .Method("GetTower", lua::Select<std::shared_ptr<Tower>(GridPos) const>(&Battle::GetTower))
      .Method("GetGod", &Battle::GetGod)
      .Method("GetTowerData", &Battle::GetTowerData)
      .Method("AddTower", &Battle::AddTower)
      .Method("AddGod", &Battle::AddGod)
      .Method("AddUnit", &Battle::AddUnit);

  registry.Class<BattleUpdate>("BattleUpdate")
      .Base<engine::Component>()
      .Field("accumilatedTime", &BattleUpdate::accumilatedTime)
      .Field("nextGameTime", &BattleUpdate::nextGameTime)
      .Field("frameLen", &BattleUpdate::frameLen)
      .Field("battle", &BattleUpdate::battle)
      .Method("Init", &BattleUpdate::Init)
      .Method("RunFrame", &BattleUpdate::RunFrame);
}

void RegisterHelpers(lua::Registry& registry) {
  registry.Class<BattleDefine>("BattleDefine").Constant("FrameLen", BattleDefine::FrameLen);
  registry.Class<BattleLayer>("BattleLayer")
      .StaticReadOnly("battle", &BattleLayer::battle)
      .StaticReadOnly("ui", &BattleLayer::ui);

  registry.Class<BattleFunc>("BattleFunc")
      .Static("GetGridPos", lua::Select<GridPos(float, float)>(&BattleFunc::GetGridPos))
      .Static("GetGridPos", lua::Select<GridPos(engine::Vector2)>(&BattleFunc::GetGridPos))
      .Static("Address2GridPos", &BattleFunc::Address2GridPos)
      .Static("GridPos2Address", &BattleFunc::GridPos2Address)
      .Static("ToVector2", &BattleFunc::ToVector2)
      .Static("ToVector3", &BattleFunc::ToVector3)
      // Integers stay integers; any other number is clamped as a float.
      .Static("Clamp", [](std::int64_t value, std::int64_t min, std::int64_t max) {
        return BattleFunc::Clamp(value, min, max);
      })
      .Static("Clamp", [](double value, double min, double max) { return BattleFunc::Clamp(value, min, max); })
      .Static("GetDir", &BattleFunc::GetDir);

  // Values are written as their text followed by a blank, as native log calls do.
  registry.Class<BattleLog>("BattleLog")
      .Static("Log", [](const lua::Params& values) { BattleLog::Write(engine::ConsoleType::Info, Texts(values)); })
      .Static("LogError",
              [](const lua::Params& values) { BattleLog::Write(engine::ConsoleType::Error, Texts(values)); })
      .Static("LogFormat",
              [](const std::string& format, const lua::Params& args) {
                BattleLog::WriteFormat(engine::ConsoleType::Info, format, Texts(args));
              })
      .Static("LogErrorFormat", [](const std::string& format, const lua::Params& args) {
        BattleLog::WriteFormat(engine::ConsoleType::Error, format, Texts(args));
      });

  registry.Value<BigInt>("BigInt")
      .Constructor([](std::optional<std::int64_t> val, std::optional<std::int64_t> exp) {
        return BigInt{val.value_or(0), exp.value_or(0)};
      })
      .Field("val", &BigInt::val)
      .Field("exp", &BigInt::exp)
      .Method("ToBigInteger", &BigInt::ToBigInteger);

  using Util = TDBattle::Util;
  registry.Value<Util::BigInt>("TDBattle.Util.BigInt")
      .Constructor<>()
      .Field("val", &Util::BigInt::val)
      .Field("exp", &Util::BigInt::exp);
  registry.Value<Util::BigIntUnit>("TDBattle.Util.BigIntUnit")
      .Constructor<>()
      .Field("v", &Util::BigIntUnit::v)
      .Field("name", &Util::BigIntUnit::name);
  registry.Class<Util>("TDBattle.Util")
      .StaticReadOnly("bigIntUnits", &Util::bigIntUnits)
      .Static("BigInteger2BigInt", &Util::BigInteger2BigInt)
      .Static("ToBigIntStr", &Util::ToBigIntStr)
      .Static("SetChildrenLayer", &Util::SetChildrenLayer)
      .Static("FindChild", &Util::FindChild);
}

}  // namespace

void RegisterBattleBindings(lua::Registry& registry) {
  RegisterEnums(registry);
  RegisterSetUpRecord(registry);
  RegisterTimer(registry);
  RegisterRecord(registry);
  RegisterUnits(registry);
  RegisterMembers(registry);
  RegisterBattle(registry);
  RegisterHelpers(registry);
}
