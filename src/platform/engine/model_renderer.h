// Renderers of 3D models: a fixed model and a skinned (animated) one. Headless they carry no
// geometry; they mark what an object draws, for effects that redraw an object's renderers.
#pragma once

#include "platform/engine/component.h"

namespace engine {

class ModelRenderer final : public Component {
  ENGINE_OBJECT_TYPE(ModelRenderer, Component, "Engine.ModelRenderer")
};

class SkinnedModelRenderer final : public Component {
  ENGINE_OBJECT_TYPE(SkinnedModelRenderer, Component, "Engine.SkinnedModelRenderer")
};

}  // namespace engine
