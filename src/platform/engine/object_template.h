// ObjectTemplate: a scene-object template, the thing pools and views instantiate again and
// again. A template is a name, an active flag and a builder that fills a fresh object with its
// components, field values and children; template files and code-made templates both come down
// to this.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/asset.h"

namespace engine {

class SceneObject;

class ObjectTemplate final : public Asset {
 public:
  static constexpr const char* kTypeName = "ObjectTemplate";
  using Builder = std::function<void(SceneObject& root)>;

  // Throws std::invalid_argument for an empty builder.
  ObjectTemplate(std::string name, Builder builder, bool active = true);

  // A template whose instances are clones of an existing object (clone.h), named after it and
  // with its active flag. Instantiating after the object has been destroyed throws
  // std::logic_error.
  static std::shared_ptr<ObjectTemplate> FromObject(SceneObject& original);

  // The active flag every instance ends up with.
  bool Active() const { return active_; }

  // Creates an object named after the template as the last child of parent (or as a root
  // object where SceneObject::Create puts one), builds it while it is inactive, so that its
  // components get OnCreate only once their fields are set, and then gives it the template's active
  // flag. When the builder throws, the half-built object is destroyed and the error rethrown.
  SceneObject* CreateObject(SceneObject* parent = nullptr) const { return CreateObject(parent, active_); }
  // The same, ending with the given active flag instead of the template's (pools make their
  // instances inactive, so that nothing on them wakes before they are handed out).
  SceneObject* CreateObject(SceneObject* parent, bool active) const;

 private:
  Builder builder_;
  bool active_;
};

}  // namespace engine
