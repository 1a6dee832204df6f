// The map library as scripts see it: Brush, MapGrid, MapData, PathFind with PathFind.Point, the
// lanes and tiles (lane_bindings.h), and MapPath (its position queries take plane or world
// positions; the battle adds the overloads that take a unit). Used by RegisterBattleBindings
// (battle/bindings.h).
#pragma once

#include "platform/lua/type_binding.h"

void RegisterBattleMapBindings(engine::lua::Registry& registry);
