/*
 * Implements the link button, the material lookup by name and the screen-width cap.
 */
#include "ui/small_helpers.h"

#include <cstdint>

#include "platform/engine/app.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/selectable.h"

namespace Halvern {

void OpenUrl::OnFirstFrame() {
  auto* button = GetSceneObject()->GetComponent<engine::Button>();
  if (button == nullptr) return;
  // URL is read at click time, so it may be set or changed after the first frame.
  button->onClick.Add([self = engine::Ref<OpenUrl>(this)] {
    if (self && !self->URL.empty()) engine::App::OpenWebAddress(self->URL);
  });
}

std::shared_ptr<engine::Material> MaterialFinder::Find(const std::string& name) const {
  for (const auto& material : MaterialList) {
    if (material && material->Name() == name) return material;
  }
  return nullptr;
}

void ScreenResolution::OnCreate() {
  const int width = engine::Screen::Width();
  if (width <= 720) return;
  // Multiplied before dividing, in 64 bits, to keep precision: 1080 by 1920 gives 720 * 1920 /
  // 1080 = 1280.
  const auto height = static_cast<std::int64_t>(720) * engine::Screen::Height() / width;
  engine::Screen::SetResolution(720, static_cast<int>(height), true);
}

}  // namespace Halvern
