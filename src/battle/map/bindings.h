// MapPath as scripts see it. Used by RegisterBattleBindings (battle/bindings.h).
#pragma once

#include "platform/lua/type_binding.h"

void RegisterBattleMapBindings(engine::lua::Registry& registry);
