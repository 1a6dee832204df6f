/*
 * Describes HeadlessBattle to the script registry: one method that gives inputs, and properties
 * that read the battle's progress. The figures are computed on each read, mostly from the tally,
 * so a script sees the current values. Gold goes out as decimal text because it is a big integer.
 * No stepping method is registered here, so advancing the battle is left to the host.
 */
#include "battle/lab/bindings.h"

#include <string>

#include "battle/agent/battle_agent.h"
#include "battle/agent/bindings.h"
#include "battle/battle.h"
#include "battle/lab/headless_battle.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

void RegisterBattleLabBindings(lua::Registry& registry) {
  // The Agent property hands out a BattleAgent, so the agent's bindings are brought in along with
  // these.
  registry.Use("battle/agent", RegisterBattleAgentBindings);
  registry.Class<HeadlessBattle>("HeadlessBattle")
      .Method("Input", [](HeadlessBattle& battle, const std::string& op, const core::List<std::int64_t>& args) {
        // The script's list is copied into the vector Input takes. Input throws for an unknown
        // name, a wrong number of arguments or a call made during a step.
        return battle.Input(op, {args.begin(), args.end()});
      })
      .Property("Steps", [](const HeadlessBattle& battle) { return battle.Steps(); })
      .Property("Over", [](const HeadlessBattle& battle) { return battle.Over(); })
      .Property("Result", [](const HeadlessBattle& battle) { return battle.Result(); })
      .Property("Gold", [](const HeadlessBattle& battle) { return battle.Tally().gold.ToString(); })
      .Property("Kills", [](const HeadlessBattle& battle) { return battle.Tally().kills; })
      .Property("Wave", [](const HeadlessBattle& battle) { return battle.Tally().lastWave; })
      .Property("WavesStarted", [](const HeadlessBattle& battle) { return battle.Tally().wavesStarted; })
      .Property("WavesCleared", [](const HeadlessBattle& battle) { return battle.Tally().wavesCleared; })
      .Property("WaveCount", [](const HeadlessBattle& battle) { return battle.WaveCount(); })
      .Property("Lost", [](const HeadlessBattle& battle) { return battle.Tally().lost; })
      .Property("Level", [](const HeadlessBattle& battle) { return battle.Setup().mapId; })
      .Property("Battle", [](const HeadlessBattle& battle) { return battle.GetBattle().shared_from_this(); })
      .Property("Agent", [](const HeadlessBattle& battle) { return engine::Ref<BattleAgent>(&battle.Agent()); });
}
