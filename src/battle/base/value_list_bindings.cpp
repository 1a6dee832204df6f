/*
 * Instantiates the list and dictionary bindings for integers, integer lists and grid cells in this
 * one place.
 */
#include "battle/base/list_bindings.h"

template void engine::lua::EnsureListBinding<std::int32_t>();
template void engine::lua::EnsureListBinding<core::List<std::int32_t>>();
template void engine::lua::EnsureListBinding<GridPos>();
template void engine::lua::EnsureDictionaryBinding<GridPos, core::List<GridPos>, std::hash<GridPos>>();
