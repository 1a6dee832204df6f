#include "platform/engine/model_surface.h"

namespace engine {

Material& ModelSurface::OwnMaterial() {
  if (!own_) own_ = commonMaterial ? std::make_shared<Material>(*commonMaterial) : std::make_shared<Material>();
  return *own_;
}

}  // namespace engine
