// The script side of the buff fields' lists (BuffMgr.buffs, Buff.buffActions,
// BuffArgs.buffAttrs, the effect lists, YinJiBuff.overlayEffs) is made once, in
// list_bindings.cpp, instead of in every bindings file that exposes one of them.
#pragma once

#include <memory>

#include "battle/buffs/effect_info.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/binding.h"

class Buff;
class BuffAction;
struct BuffAttr;

extern template void engine::lua::EnsureListBinding<std::shared_ptr<Buff>>();
extern template void engine::lua::EnsureListBinding<std::shared_ptr<BuffAction>>();
extern template void engine::lua::EnsureListBinding<std::shared_ptr<BuffAttr>>();
extern template void engine::lua::EnsureListBinding<EffectInfo>();
extern template void engine::lua::EnsureListBinding<engine::Ref<engine::SceneObject>>();
