/*
 * Lets scripts create a BattleEvent, subscribe to its events and raise them. Each event is bound
 * next to a Dispatch method for the same occurrence, so scripts and native code can stand on
 * either side of a notification. Both halves must be kept in step when an event is added.
 */
#include "battle/base/battle_event.h"
#include "battle/base/bindings.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

// The script names follow the C++ members and are not uniform: DispatchAddGoldEvent keeps the
// Event suffix that DispatchGameOver drops, and MonsterThreat and MonsterSpawned are events
// without it.
void RegisterBattleEventBindings(lua::Registry& registry) {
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
