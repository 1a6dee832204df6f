/*
 * Runs the engine's registration parts on one registry: values, objects, services and platform,
 * with the sprite bindings last.
 */
#include "platform/lua/bindings.h"
#include "platform/lua/engine_binding_parts.h"
#include "platform/lua/sprite_bindings.h"

namespace engine::lua {

void RegisterEngineBindings(Registry& registry) {
  RegisterEngineValues(registry);
  RegisterEngineObjects(registry);
  RegisterEngineServices(registry);
  RegisterEnginePlatform(registry);
  RegisterSpriteBindings(registry);
}

}  // namespace engine::lua
