// Small interface helpers: a link button, an invisible touch area, the material registry and
// the screen-resolution cap.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/singleton_behaviour.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/picture_assets.h"

namespace Halvern {

// Opens URL in the system browser on each click of its object's button (nothing when empty).
class OpenUrl : public engine::Component {
  ENGINE_OBJECT_TYPE(OpenUrl, engine::Component, "Halvern.OpenUrl")

 public:
  std::string URL;

 protected:
  void OnFirstFrame() override;
};

// A graphic that draws nothing and never asks for layout, material or vertex rebuilds: it only
// catches pointer hits (an invisible touch area or blocker).
class NoDrawGraphic final : public engine::Graphic {
  ENGINE_OBJECT_TYPE(NoDrawGraphic, engine::Graphic, "Halvern.NoDrawGraphic")
};

class MaterialFinder : public SingletonBehaviour<MaterialFinder> {
  ENGINE_OBJECT_TYPE(MaterialFinder, engine::Component, "Halvern.MaterialFinder")

 public:
  std::vector<std::shared_ptr<engine::Material>> MaterialList;
  // The first listed material of that name, or null.
  std::shared_ptr<engine::Material> Find(const std::string& name) const;
};

// Caps the screen at 720 pixels wide, keeping its aspect ratio (rounded down).
class ScreenResolution : public engine::Component {
  ENGINE_OBJECT_TYPE(ScreenResolution, engine::Component, "Halvern.ScreenResolution")

 protected:
  void OnCreate() override;
};

}  // namespace Halvern
