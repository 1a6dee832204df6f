#include "platform/engine/object_template.h"

#include <stdexcept>

#include "platform/engine/scene_object.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::string name, Builder builder, bool active)
    : Asset(kTypeName, std::move(name)), builder_(std::move(builder)), active_(active) {
  if (!builder_) throw std::invalid_argument("object template '" + Name() + "' needs a builder");
}

SceneObject* ObjectTemplate::CreateObject(SceneObject* parent) const {
  SceneObject* object = SceneObject::Create(Name(), parent);
  object->SetActive(false);
  try {
    builder_(*object);
  } catch (...) {
    Destroy(object);
    throw;
  }
  object->SetActive(active_);
  return object;
}

}  // namespace engine
