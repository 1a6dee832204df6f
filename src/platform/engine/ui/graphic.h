// Graphic: an interface control that draws (text, image, raw image, invisible hit areas). It
// has a colour, a material and whether it takes pointer hits; the graphic raycaster finds it
// through its object's RectTransform.
#pragma once

#include <memory>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/picture_assets.h"
#include "platform/engine/vector2.h"

namespace engine {

class Graphic : public Component {
  ENGINE_OBJECT_TYPE(Graphic, Component, "Engine.Graphic")

 public:
  Color color = Color::White();
  std::shared_ptr<Material> material;
  bool raycastTarget = true;
};

// A component that narrows where its object's graphic takes pointer hits. The camera is the
// one the event comes through (null for overlay canvases; the headless screen ignores it).
class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Component* camera) = 0;
};

class Text final : public Graphic {
  ENGINE_OBJECT_TYPE(Text, Graphic, "Engine.Text")

 public:
  std::string text;
};

class Image final : public Graphic {
  ENGINE_OBJECT_TYPE(Image, Graphic, "Engine.Image")

 public:
  std::shared_ptr<Sprite> sprite;
  float FillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

class RawImage final : public Graphic {
  ENGINE_OBJECT_TYPE(RawImage, Graphic, "Engine.RawImage")

 public:
  std::shared_ptr<Texture> texture;
};

}  // namespace engine
