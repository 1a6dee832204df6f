// SceneObject: a node of the scene graph. It has a name, an active flag (and the derived
// active-in-hierarchy state), a render layer, a Transform (always its first component) and
// further components in the order added. The scene graph owns objects and components; hold
// them across frames with Ref<T>.
//
// Destroy() is deferred to the end of the frame: the object stays usable until then, and then
// its components are disabled, get OnDestroyed, every Ref to it reads null, and its memory goes.
// Destroying an object destroys its children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
  ENGINE_OBJECT_TYPE(SceneObject, Object, "Engine.SceneObject")

 public:
  // Creates an active object as the last child of parent, or as a root object of the scene
  // being loaded (inside a scene factory) or else of the active scene.
  static SceneObject* Create(std::string name = "New Object", SceneObject* parent = nullptr);

  ~SceneObject() override;
  // Objects are cloned (clone.h), never copied.
  SceneObject(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool ActiveFlag() const { return activeFlag_; }
  bool ActiveInTree() const { return activeInTree_; }
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // Objects marked to survive scene changes are left alone by replacing scene loads. The mark
  // belongs to a root object: marking a child marks its root and moves the whole tree out of
  // its scene.
  bool SurvivesSceneChange() const;
  void SetSurvivesSceneChange(bool survive);

  // The scene whose root list holds this object's root.
  Scene* GetScene() const;

  Transform& GetTransform() const { return *transform_; }
  SceneObject* Parent() const;
  std::size_t ChildCount() const { return transform_->ChildCount(); }
  SceneObject* GetChild(std::size_t index) const;
  // A descendant by name or "a/b" path of child names; null when there is none.
  SceneObject* Find(std::string_view path) const;

  // Adds a component (constructed with args) and runs its OnCreate and OnEnabled at once when the
  // object is active in the hierarchy.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_same_v<typename T::ThisType, T>, "the type lacks ENGINE_OBJECT_TYPE");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // By run-time type or registered name; throws std::invalid_argument for unknown or abstract
  // types (and for a second Transform).
  Component* AddComponent(const TypeInfo& type);
  Component* AddComponent(std::string_view typeName);

  // The first component of type T or a type derived from it, or null.
  template <typename T>
  T* GetComponent() const {
    static_assert(std::is_same_v<typename T::ThisType, T>, "the type lacks ENGINE_OBJECT_TYPE");
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  Component* GetComponent(const TypeInfo& type) const;

  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Component* c : GetComponents(T::StaticType())) out.push_back(static_cast<T*>(c));
    return out;
  }
  std::vector<Component*> GetComponents(const TypeInfo& type) const;

  // Searches this object, then its descendants depth-first in child order; inactive objects are
  // skipped unless includeInactive.
  template <typename T>
  T* FindComponentBelow(bool includeInactive = false) const {
    return static_cast<T*>(FindComponentBelow(T::StaticType(), includeInactive));
  }
  Component* FindComponentBelow(const TypeInfo& type, bool includeInactive = false) const;

  // Every component, Transform first, in the order added.
  std::vector<Component*> Components() const;

 private:
  friend class detail::World;
  SceneObject() = default;
  void Attach(std::unique_ptr<Component> component);

  std::string name_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::size_t storeSlot_ = 0;  // index in the world's object list
  int layer_ = 0;
  bool activeFlag_ = true;
  bool activeInTree_ = true;
  bool dying_ = false;
};

// Deferred destruction (see SceneObject). Null and already destroyed objects are ignored; a
// Transform cannot be destroyed on its own (console error).
void Destroy(Object* object);
template <typename T>
void Destroy(const Ref<T>& ref) {
  Destroy(static_cast<Object*>(ref.Get()));
}

}  // namespace engine
