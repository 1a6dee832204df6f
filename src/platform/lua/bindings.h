// The script types of the binding layer itself (BigInteger, Engine.IsNull) and of the headless
// engine (scene objects, components, transforms, vectors, App, SceneManager). Every Vm
// registers both, once per process, before it exposes the registry. (The engine's bindings
// live here because the engine library cannot depend on the binding layer.)
#pragma once

#include "platform/lua/type_binding.h"

namespace engine::lua {

void RegisterLuaBindings(Registry& registry);
void RegisterEngineBindings(Registry& registry);
// Both, and template files as the asset store's object templates, once per process (VMs and
// scene files call it; the client calls it at start-up).
void UseCoreBindings();

}  // namespace engine::lua
