// The engine's script exposure in parts that compile on their own; RegisterEngineBindings
// (bindings.h) runs them in this order.
#pragma once

#include "platform/lua/type_binding.h"

namespace engine::lua {

// Vectors and quaternions, as value types.
void RegisterEngineValues(Registry& registry);
// Objects, components, scene objects, transforms, scenes and templates.
void RegisterEngineObjects(Registry& registry);
// Pending operations, the scene manager and App.
void RegisterEngineServices(Registry& registry);
// Player settings, folders, render layers and the shared random source.
void RegisterEnginePlatform(Registry& registry);

}  // namespace engine::lua
