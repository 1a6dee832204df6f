/*
 * Makes objects by running a stored builder on a fresh, inactive object. For a template from
 * FromObject the builder reads the original at each creation, so later changes to it show in new
 * instances, while the name and active flag are fixed when the template is made.
 */
#include "platform/engine/object_template.h"

#include <stdexcept>

#include "platform/engine/clone.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::string name, Builder builder, bool active)
    : Asset(kTypeName, std::move(name)), builder_(std::move(builder)), active_(active) {
  // Uses Name() because the name parameter has already been moved into the base.
  if (!builder_) throw std::invalid_argument("object template '" + Name() + "' needs a builder");
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromObject(SceneObject& original) {
  // The builder holds a Ref, so it can notice that the original is gone.
  Ref<SceneObject> source(&original);
  return std::make_shared<ObjectTemplate>(
      original.Name(),
      [source](SceneObject& root) {
        const SceneObject* from = source.Get();
        if (from == nullptr) throw std::logic_error("the template's original object has been destroyed");
        root.GetTransform().SetLocalPosition(from->GetTransform().LocalPosition());
        CloneInto(*from, root);
      },
      original.ActiveFlag());
}

SceneObject* ObjectTemplate::CreateObject(SceneObject* parent, bool active) const {
  SceneObject* object = SceneObject::Create(Name(), parent);
  object->SetActive(false);
  try {
    builder_(*object);
  } catch (...) {
    // The caller never receives this pointer when the builder throws, so the object has to be
    // destroyed here.
    Destroy(object);
    throw;
  }
  object->SetActive(active);
  return object;
}

}  // namespace engine
