/*
 * Holds the one definition of each list binding that the header declares extern; a type added
 * there needs its line here too, or code using it fails to link.
 */
#include "battle/buffs/list_bindings.h"

#include "battle/buffs/buff.h"
#include "battle/buffs/buff_action.h"
#include "battle/buffs/buff_attr.h"

template void engine::lua::EnsureListBinding<std::shared_ptr<Buff>>();
template void engine::lua::EnsureListBinding<std::shared_ptr<BuffAction>>();
template void engine::lua::EnsureListBinding<std::shared_ptr<BuffAttr>>();
template void engine::lua::EnsureListBinding<EffectInfo>();
template void engine::lua::EnsureListBinding<engine::Ref<engine::SceneObject>>();
