/*
 * Makes the battle object usable from Lua scripts. One function fills the registry: it first has
 * the member types registered by RegisterBattleMemberBindings, then describes Battle with a
 * constructor, fields and methods. Scripts that construct a Battle go through Battle::Create, and
 * their later field and method accesses reach the C++ members through the pointers given here.
 */
#include <memory>

#include "battle/actions.h"
#include "battle/base/battle_event.h"
#include "battle/base/battle_info.h"
#include "battle/base/battle_random.h"
#include "battle/base/battle_record.h"
#include "battle/base/battle_timer.h"
#include "battle/base/grid_pos.h"
#include "battle/battle.h"
#include "battle/bindings.h"
#include "battle/list_bindings.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/rules/battle_analytics.h"
#include "battle/rules/battle_property.h"
#include "battle/spawn_mgr.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

// The quoted strings are the names scripts use, so changing one breaks the scripts that rely on
// it, while a renamed C++ member only needs its pointer updated here. A new public member stays
// unknown to scripts until it gets a line in this chain. GetTower goes through lua::Select because
// a plain member pointer would be ambiguous between overloads; the signature given picks the const
// one that takes a GridPos.
void RegisterBattleWorldBindings(lua::Registry& registry) {
  RegisterBattleMemberBindings(registry);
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
      .Field("battleRandom", &Battle::battleRandom)
      .Field("lastMonsterDiePosition", &Battle::lastMonsterDiePosition)
      .Field("uiPool", &Battle::uiPool)
      .Field("battleCamera", &Battle::battleCamera)
      .Field("uiCanvas", &Battle::uiCanvas)
      .Method("Update", &Battle::Update)
      .Method("UpdateView", &Battle::UpdateView)
      .Method("CheckGameWin", &Battle::CheckGameWin)
      .Method("GetTower", lua::Select<std::shared_ptr<Tower>(GridPos) const>(&Battle::GetTower))
      .Method("GetGod", &Battle::GetGod)
      .Method("GetTowerData", &Battle::GetTowerData)
      .Method("AddTower", &Battle::AddTower)
      .Method("AddGod", &Battle::AddGod)
      .Method("AddUnit", &Battle::AddUnit);
}
