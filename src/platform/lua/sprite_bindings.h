// Script exposure of the engine's sprites and tweens: Engine.Color, Engine.SpriteRenderer,
// Engine.Ease, Engine.Tween, Engine.Tweens, and Engine.Clone for deep copies of scene
// objects. Part of the engine bindings (bindings.h).
#pragma once

#include "platform/lua/type_binding.h"

namespace engine::lua {

void RegisterSpriteBindings(Registry& registry);

}  // namespace engine::lua
