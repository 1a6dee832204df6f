/*
 * Holds the one instantiation of each list binding the header declares extern; other sources link
 * to it.
 */
#include "battle/list_bindings.h"

#include "battle/base/i_movable.h"
#include "battle/units/god.h"
#include "battle/units/unit.h"

template void engine::lua::EnsureListBinding<std::shared_ptr<Unit>>();
template void engine::lua::EnsureListBinding<std::shared_ptr<God>>();
template void engine::lua::EnsureListBinding<std::shared_ptr<IMovable>>();
