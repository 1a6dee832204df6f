/*
 * Exposes the battle agent to the scripts by registering its classes, fields and operations under
 * the names scripts use. Most entries bind straight to BattleAgent members, while CreateBattle
 * goes through a lambda that turns the script's table into the BattleScriptTable the agent works
 * with. The same call also installs the life bar links, so setting up the scripts prepares the
 * native battle too.
 */
#include "battle/agent/bindings.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "battle/agent/battle_agent.h"
#include "battle/agent/life_bars.h"
#include "battle/agent/mono_property.h"
#include "battle/agent/battle_table_bindings.h"
#include "battle/battle.h"
#include "battle/battle_update.h"
#include "battle/bindings.h"
#include "battle/hud/bindings.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

void RegisterBattleAgentBindings(lua::Registry& registry) {
  registry.Use("battle", RegisterBattleBindings);
  // Monsters' life bars are scripts' BloodBar components.
  registry.Use("battle/hud", RegisterBattleHudBindings);
  // Fills the spawner's bar links here because the simulation knows nothing of BloodBar; without
  // this call nothing in the agent's registration would connect new monsters to their bars.
  RegisterLifeBarLinks();
  // The field is a shared_ptr, so a unit stored here stays alive at least as long as the component
  // holds it.
  registry.Class<MonoProperty>("MonoProperty").Base<engine::Component>().Field("unit", &MonoProperty::unit);
  // The quoted names are what scripts look up, so they must stay the same when a C++ member is
  // renamed. Reading Pause throws, because only the setter is backed by the agent.
  registry.Class<BattleAgent>("BattleAgent")
      .Base<engine::Component>()
      .Field("battleUpdate", &BattleAgent::battleUpdate)
      .Field("battle", &BattleAgent::battle)
      .Field("battleEvent", &BattleAgent::battleEvent)
      .Field("luaAddGold", &BattleAgent::luaAddGold)
      .Field("luaAddGoldInt", &BattleAgent::luaAddGoldInt)
      .Field("luaKillEnemy", &BattleAgent::luaKillEnemy)
      .Method("CreateBattle",
              [](BattleAgent& agent, lua::ScriptTable battleInterface, const BattleInfo& battleInfo) {
                // Refused before the wrapper is built, so the error names the call the script made
                // and no battle is started.
                if (!battleInterface) throw std::invalid_argument("BattleAgent.CreateBattle: the battle table is missing");
                // The wrapper takes over the table handle, and shared ownership lets the agent
                // keep it after this call returns.
                agent.CreateBattle(std::make_shared<ScriptBattleTable>(std::move(battleInterface)), battleInfo);
              })
      .Method("CreateChallengeBattle", &BattleAgent::CreateChallengeBattle)
      .Method("SpawnWave", &BattleAgent::SpawnWave)
      .Method("BuildTower", &BattleAgent::BuildTower)
      .Method("BuildGod", &BattleAgent::BuildGod)
      .Method("SellTower", &BattleAgent::SellTower)
      .Method("SellGod", &BattleAgent::SellGod)
      .Method("MoveTower", &BattleAgent::MoveTower)
      .Method("MoveGod", &BattleAgent::MoveGod)
      .Method("SetTowerStartWork", &BattleAgent::SetTowerStartWork)
      .Method("SetTowerStopWork", &BattleAgent::SetTowerStopWork)
      .Method("SetGodStartWork", &BattleAgent::SetGodStartWork)
      .Method("SetGodStopWork", &BattleAgent::SetGodStopWork)
      .Method("KillAllEnemy", &BattleAgent::KillAllEnemy)
      .Method("GetRunes", &BattleAgent::GetRunes)
      .Method("GetGods", &BattleAgent::GetGods)
      .Method("GetTech", &BattleAgent::GetTech)
      .Method("TowerKindAddition", &BattleAgent::TowerKindAddition)
      .Method("TowerLevelUp", &BattleAgent::TowerLevelUp)
      .Method("TowerForgeUp", &BattleAgent::TowerForgeUp)
      .Method("SetGodAttack", &BattleAgent::SetGodAttack)
      .Method("SetGodRange", &BattleAgent::SetGodRange)
      .Method("SetGodAttackCd", &BattleAgent::SetGodAttackCd)
      .Method("SetGodSkillLevels", &BattleAgent::SetGodSkillLevels)
      .Method("AddGodSkin", &BattleAgent::AddGodSkin)
      .Method("PowerSave", &BattleAgent::PowerSave)
      .Method("DoubleAttack", &BattleAgent::DoubleAttack)
      .Property(
          "Pause", [](const BattleAgent&) -> bool { throw std::logic_error("BattleAgent.Pause is write-only"); },
          &BattleAgent::SetPause)
      .Method("SetPath", &BattleAgent::SetPath)
      .Method("EditMoveTower", &BattleAgent::EditMoveTower)
      .Method("GetMapPaths", &BattleAgent::GetMapPaths)
      .Method("GenVisitPlayerPath", &BattleAgent::GenVisitPlayerPath)
      .Method("SetPathBlink", &BattleAgent::SetPathBlink)
      .Method("GetDamageAnalytics", &BattleAgent::GetDamageAnalytics);
}
