/*
 * Exposes the battle's map, path, spawning, action, attribute and frame classes to Lua. One
 * function describes each class to the registry in a chain of calls that pairs a script name with
 * a member pointer or a small adapter. The strings are the contract with the scripts: a C++ member
 * can be renamed freely, but its string must stay. Adapters are used where the script's arguments
 * differ from the native ones, as in the path queries, which take a unit and pass on its position.
 */
#include <cstdint>
#include <memory>

#include "battle/actions.h"
#include "battle/attr.h"
#include "battle/base/battle_timer.h"
#include "battle/base/grid_pos.h"
#include "battle/base/member_access.h"
#include "battle/battle.h"
#include "battle/battle_update.h"
#include "battle/bindings.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "battle/spawn_mgr.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/unit.h"
#include "platform/engine/component.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;
using battle_script::ForBattle;
using battle_script::WeakGetter;
using battle_script::WeakSetter;

// Names are case-sensitive in Lua, so `gold` and `Gold` on Map are two separate entries, one a
// field and the other a property without a setter. The lambda for Init fixes the script signature
// to a single id and returns nothing to the script.
void RegisterBattleMemberBindings(lua::Registry& registry) {
  registry.Class<Map>("Map")
      .Constructor(ForBattle<Map>())
      .Property("battle", WeakGetter(&Map::battle), WeakSetter(&Map::battle))
      .Field("mapData", &Map::mapData)
      .ReadOnly("autoTilePath", &Map::autoTilePath)
      .Field("paths", &Map::paths)
      .Field("levelWorldMapId", &Map::levelWorldMapId)
      .Field("mapStyle", &Map::mapStyle)
      .Field("mapLevels", &Map::mapLevels)
      .Field("additionHp", &Map::additionHp)
      .Field("gold", &Map::gold)
      .Property("MapLevels", &Map::MapLevels)
      .Property("AdditionHp", &Map::AdditionHp)
      .Property("Gold", &Map::Gold)
      .Property("EnemyNumber", &Map::EnemyNumber)
      .Method("Init", [](Map& map, std::int32_t id) { map.Init(id); })
      .Method("SetPath", &Map::SetPath)
      .Method("SetSavedPath", &Map::SetSavedPath)
      .Method("GenNewPath", &Map::GenNewPath)
      .Method("IsOnPath", &Map::IsOnPath)
      .Method("SetPathBlink", &Map::SetPathBlink)
      .Method("PrintPath", &Map::PrintPath);
  // The position queries of a path for a unit: its position's x and z.
  registry.Class<MapPath>("MapPath")
      .Method("InPathIndex", [](const MapPath& p, const Unit& unit) { return p.InPathIndex(unit.Pos()); })
      .Method("GetNearestPath", [](const MapPath& p, const Unit& unit) { return p.GetNearestPath(unit.Pos()); })
      .Method("GetNextCorner", [](const MapPath& p, const Unit& unit) { return p.GetNextCorner(unit.Pos()); })
      .Method("GetPrevCorner", [](const MapPath& p, const Unit& unit) { return p.GetPrevCorner(unit.Pos()); })
      .Method("GetPrevCorner",
              [](const MapPath& p, const Unit& unit, const MapPath::Corners& wayPoint) {
                // Shares its script name with the entry above and differs by the extra argument:
                // here the caller supplies the corner list to search.
                return p.GetPrevCorner(unit.Pos(), wayPoint);
              })
      .Method("IsOnCorner", [](const MapPath& p, const Unit& unit) { return p.IsOnCorner(unit.Pos()); });
  // The link to the battle goes through WeakGetter and WeakSetter, as in Map and Actions, while
  // the other members are bound directly.
  registry.Class<SpawnMgr>("SpawnMgr")
      .Constructor(ForBattle<SpawnMgr>())
      .Property("battle", WeakGetter(&SpawnMgr::battle), WeakSetter(&SpawnMgr::battle))
      .Field("map", &SpawnMgr::map)
      .Field("spawnTimer", &SpawnMgr::spawnTimer)
      .Field("paths", &SpawnMgr::paths)
      .Field("pathIndex", &SpawnMgr::pathIndex)
      .Field("leftMonsterCount", &SpawnMgr::leftMonsterCount)
      .Field("curWave", &SpawnMgr::curWave)
      .Property("IsSpawnAllMonster", &SpawnMgr::IsSpawnAllMonster)
      .Method("SpawnWave", &SpawnMgr::SpawnWave)
      .Method("Update", &SpawnMgr::Update);
  // Apart from the battle link, scripts see no state here, just the calls that spawn and despawn
  // units.
  registry.Class<Actions>("Actions")
      .Constructor(ForBattle<Actions>())
      .Property("battle", WeakGetter(&Actions::battle), WeakSetter(&Actions::battle))
      .Method("SpawnMonster", &Actions::SpawnMonster)
      .Method("SpawnTower", &Actions::SpawnTower)
      .Method("SpawnGod", &Actions::SpawnGod)
      .Method("SpawnSword", &Actions::SpawnSword)
      .Method("DespawnUnit", &Actions::DespawnUnit)
      .Method("DespawnMonster", &Actions::DespawnMonster);
  // No constructor is bound for this component or for BattleUpdate, so scripts cannot create
  // either through its class entry; both name engine::Component as their base.
  registry.Class<Attr>("Attr")
      .Base<engine::Component>()
      .Field("attack", &Attr::attack)
      .Field("range", &Attr::range)
      .Field("attackCd", &Attr::attackCd)
      .Field("skillLevels", &Attr::skillLevels);
  // `accumilatedTime` is spelled this way in the script name too, so correcting it on one side
  // alone changes what scripts must write. Unlike in the classes above, `battle` is a plain field
  // here.
  registry.Class<BattleUpdate>("BattleUpdate")
      .Base<engine::Component>()
      .Field("accumilatedTime", &BattleUpdate::accumilatedTime)
      .Field("nextGameTime", &BattleUpdate::nextGameTime)
      .Field("frameLen", &BattleUpdate::frameLen)
      .Field("battle", &BattleUpdate::battle)
      .Method("Init", &BattleUpdate::Init)
      .Method("RunFrame", &BattleUpdate::RunFrame);
}
