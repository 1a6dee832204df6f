// Script exposure of the battle agent: BattleAgent with its operations, MonoProperty, and the
// three callable types.
#pragma once

namespace engine::lua {
class Registry;
}

void RegisterBattleAgentBindings(engine::lua::Registry& registry);
