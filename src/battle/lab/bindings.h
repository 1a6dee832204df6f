// Script exposure of the battle lab: HeadlessBattle, as player scripts of headless battles see it.
#pragma once

namespace engine::lua {
class Registry;
}

void RegisterBattleLabBindings(engine::lua::Registry& registry);
