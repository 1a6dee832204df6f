// Way and AutoTilePath as scripts see them (with AutoTilePath.Dir and AutoTilePath.Tile). The
// two- and three-lane line arrays read as Lua arrays of the shared lines. Part of the map
// bindings (bindings.h).
#pragma once

#include "platform/lua/type_binding.h"

void RegisterBattleLaneBindings(engine::lua::Registry& registry);
