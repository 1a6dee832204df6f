/*
 * Passes a camera's picture along a chain of effects, each reading the current target and writing
 * the next. The effects are collected before any of them runs, and a null target tells the last
 * one to draw to the screen.
 */
#include "platform/engine/image_effect.h"

#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/gpu.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/screen.h"

namespace engine {

void RenderCamera(Camera& camera) {
  std::vector<ImageEffect*> effects;
  for (Component* component : camera.GetSceneObject()->Components()) {
    auto* effect = dynamic_cast<ImageEffect*>(component);
    if (effect != nullptr && component->Enabled()) effects.push_back(effect);
  }
  auto image = RenderTarget::Borrow(Screen::Width(), Screen::Height());
  if (effects.empty()) {
    Gpu::Copy(image, nullptr);
    RenderTarget::GiveBack(image);
    return;
  }
  for (std::size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    auto next = last ? nullptr : RenderTarget::Borrow(Screen::Width(), Screen::Height());
    effects[i]->ProcessImage(image, next);
    // Returned as soon as the effect is done with it, so no more than two targets are on loan at
    // once; three effects borrow three in total.
    RenderTarget::GiveBack(image);
    image = next;
  }
}

}  // namespace engine
