/*
 * Holds the single compiled copy of the list bindings whose elements are shared pointers to set-up
 * records; the element headers are included because list_bindings.h only forward-declares those
 * classes.
 */
#include "battle/base/god_info.h"
#include "battle/base/list_bindings.h"
#include "battle/base/rune.h"
#include "battle/base/tech.h"
#include "battle/base/tower_level.h"

// Each line pairs with an extern template declaration in list_bindings.h. Remove one and files
// that use that list fail to link.
template void engine::lua::EnsureListBinding<std::shared_ptr<TowerLevel>>();
template void engine::lua::EnsureListBinding<std::shared_ptr<Rune>>();
template void engine::lua::EnsureListBinding<std::shared_ptr<Tech>>();
template void engine::lua::EnsureListBinding<std::shared_ptr<GodInfo>>();
