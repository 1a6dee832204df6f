// ModelSurface: the drawn surface of a model part. Its common material may be shared by many
// surfaces; OwnMaterial gives this surface its own copy on first request, so that changing it
// (a hit flash, a tint) leaves the other surfaces alone.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/surface_material.h"

namespace engine {

class ModelSurface final : public Component {
  ENGINE_OBJECT_TYPE(ModelSurface, Component, "Engine.ModelSurface")

 public:
  std::shared_ptr<SurfaceMaterial> commonMaterial;

  // A copy of commonMaterial made on first request (a material without shader when there is
  // none); the same copy afterwards.
  SurfaceMaterial& OwnMaterial();
  bool HasOwnMaterial() const { return own_ != nullptr; }

 private:
  std::shared_ptr<SurfaceMaterial> own_;
};

}  // namespace engine
