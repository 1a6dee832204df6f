// Script and scene-file exposure of the headless renderer: shaders, material properties,
// render targets, draw lists, model renderers and drawing a camera.
#pragma once

#include "platform/lua/type_binding.h"

namespace engine {

void RegisterEngineRenderBindings(lua::Registry& registry);

}  // namespace engine
