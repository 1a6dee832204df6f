// The script side of the set-up record's lists and path dictionary is made once, in
// record_list_bindings.cpp and value_list_bindings.cpp, instead of again in every bindings file
// that exposes a field of one of these types: each is a whole class binding and the costliest
// part of those files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "battle/base/grid_pos.h"
#include "core/dictionary.h"
#include "core/list.h"
#include "platform/lua/binding.h"

class GodInfo;
class Rune;
class Tech;
class TowerLevel;

extern template void engine::lua::EnsureListBinding<std::shared_ptr<TowerLevel>>();
extern template void engine::lua::EnsureListBinding<std::shared_ptr<Rune>>();
extern template void engine::lua::EnsureListBinding<std::shared_ptr<Tech>>();
extern template void engine::lua::EnsureListBinding<std::shared_ptr<GodInfo>>();

extern template void engine::lua::EnsureListBinding<std::int32_t>();
extern template void engine::lua::EnsureListBinding<core::List<std::int32_t>>();
extern template void engine::lua::EnsureListBinding<GridPos>();
extern template void engine::lua::EnsureDictionaryBinding<GridPos, core::List<GridPos>, std::hash<GridPos>>();
