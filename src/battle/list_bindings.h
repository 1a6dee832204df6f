// The script side of the battle's lists (Battle.monsters, Battle.gods, Battle.moveUnits, ...) is
// made once, in list_bindings.cpp, instead of again in every bindings file that exposes a field
// of one of these types: each is a whole class binding and the costliest part of those files.
#pragma once

#include <memory>

#include "platform/lua/binding.h"

class God;
class IMovable;
class Unit;

extern template void engine::lua::EnsureListBinding<std::shared_ptr<Unit>>();
extern template void engine::lua::EnsureListBinding<std::shared_ptr<God>>();
extern template void engine::lua::EnsureListBinding<std::shared_ptr<IMovable>>();
