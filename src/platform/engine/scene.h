// A loaded scene: a named set of root objects. Scenes are built by factories registered with the
// SceneManager; objects created while no scene is being built go into the active scene.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class SceneObject;
class Transform;

class Scene final : public Object {
  ENGINE_OBJECT_TYPE(Scene, Object, "Engine.Scene")

 public:
  Scene(const Scene&) = delete;
  explicit Scene(std::string name = {}) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  bool IsLoaded() const { return loaded_; }
  std::size_t RootCount() const { return roots_.size(); }
  std::vector<SceneObject*> RootObjects() const;

 private:
  friend class detail::World;
  friend class Transform;

  std::string name_;
  std::vector<Transform*> roots_;
  bool loaded_ = false;
};

}  // namespace engine
