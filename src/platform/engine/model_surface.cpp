/*
 * Copies the common material once; replacing or changing commonMaterial afterwards does not reach
 * that copy.
 */
#include "platform/engine/model_surface.h"

namespace engine {

SurfaceMaterial& ModelSurface::OwnMaterial() {
  if (!own_) own_ = commonMaterial ? std::make_shared<SurfaceMaterial>(*commonMaterial) : std::make_shared<SurfaceMaterial>();
  return *own_;
}

}  // namespace engine
