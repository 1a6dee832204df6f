// ObjectTemplate: a scene-object template, the thing pools and views instantiate again and
// again. A template is a name, an active flag and a builder that fills a fresh object with its
// components, field values and children; template files and code-made templates both come down
// to this.
#pragma once

#include <functional>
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

  // The active flag every instance ends up with.
  bool Active() const { return active_; }

  // Creates an object named after the template as the last child of parent (or as a root
  // object where SceneObject::Create puts one), builds it while it is inactive, so that its
  // components get OnCreate only once their fields are set, and then gives it the template's active
  // flag. When the builder throws, the half-built object is destroyed and the error rethrown.
  SceneObject* CreateObject(SceneObject* parent = nullptr) const;

 private:
  Builder builder_;
  bool active_;
};

}  // namespace engine
