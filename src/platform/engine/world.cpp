/*
 * Owns the scene objects and takes their components from creation through the frame hooks to
 * destruction. SetActive and SetParent lead to RefreshActive, which walks down the tree and calls
 * RefreshComponent, where OnCreate, OnEnabled and OnDisabled are decided. Components that become
 * live queue for RunStarts, and only started ones are reached by RunUpdates and RunAfterFrames.
 * RequestDestroy merely queues; ProcessDestroyQueue does the work. Hooks may re-enter these
 * methods, so flags are set before a hook runs, and lists that hooks may change are walked by
 * index or from a copy.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/engine/console.h"

namespace engine::detail {
namespace {

// Bounds the destroy work of one frame when OnDestroyed hooks keep destroying other objects.
constexpr int kMaxDestroyPasses = 16;
constexpr int kMaxTearDownPasses = 8;

// Get fills this on demand and Reset empties it, so a reference from Get must not be kept across a
// Reset.
std::unique_ptr<World>& Instance() {
  static std::unique_ptr<World> world;
  return world;
}

void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
  // Parents come before their children. DestroyObjectNow relies on this: it runs hooks in this
  // order and frees in the reverse one.
  out.push_back(&object);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectSubtree(*object.GetChild(i), out);
}

}  // namespace

World& World::Get() {
  auto& world = Instance();
  if (!world) world = std::make_unique<World>();
  return *world;
}

void World::Reset() {
  auto& world = Instance();
  if (!world) return;
  if (!world->AtTopLevel()) {
    throw std::logic_error("the engine cannot be reset inside a frame, a lifecycle hook or a routine");
  }
  World& w = *world;
  w.routines.StopAll();
  // Hooks may create objects while others go away; give them a few passes, then free the rest.
  for (int pass = 0; pass < kMaxTearDownPasses && !w.objects_.empty(); ++pass) {
    // Held as Ref because the hooks of one root may bring about the end of another; Get then
    // returns null and that root is skipped.
    std::vector<Ref<SceneObject>> roots;
    for (auto& scene : w.scenes) {
      for (SceneObject* root : scene->RootObjects()) roots.emplace_back(root);
    }
    for (SceneObject* root : w.survivors_->RootObjects()) roots.emplace_back(root);
    for (auto& root : roots) {
      if (SceneObject* r = root.Get()) w.DestroyObjectNow(*r);
    }
  }
  // The hooks run above may have started new routines.
  w.routines.StopAll();
  world.reset();
}

// This scene is kept outside scenes, so RemoveScene never finds it.
World::World() : survivors_(std::make_unique<Scene>("SurvivorScene")) { survivors_->loaded_ = true; }

World::~World() {
  // Only objects left over by Reset's bounded passes reach this point; free them without hooks.
  updateList_.clear();
  objects_.clear();
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  if (parent != nullptr && parent->dying_) {
    throw std::logic_error("cannot create a child of '" + parent->Name() + "': it is being destroyed");
  }
  std::unique_ptr<SceneObject> owned(new SceneObject());
  SceneObject* object = owned.get();
  object->name_ = std::move(name);
  auto transform = std::make_unique<Transform>();
  transform->object_ = object;
  object->transform_ = transform.get();
  object->components_.push_back(std::move(transform));
  // The object remembers its index in objects_, which lets DestroyObjectNow remove it without a
  // search.
  object->storeSlot_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent != nullptr) {
    AttachAsLast(*object->transform_, parent->transform_, nullptr);
    // Copying the flag is enough: the object has only its Transform so far, and that gets no
    // lifecycle hooks.
    object->activeInTree_ = parent->activeInTree_;
  } else {
    AttachAsLast(*object->transform_, nullptr, &SceneForNewObject());
  }
  return object;
}

void World::Attach(SceneObject& object, std::unique_ptr<Component> component) {
  if (dynamic_cast<Transform*>(component.get()) != nullptr) {
    throw std::invalid_argument("'" + object.Name() + "' already has its Transform");
  }
  Component& c = *component;
  c.object_ = &object;
  object.components_.push_back(std::move(component));
  // Ownership and update slot are in place before RefreshComponent, because the hooks it calls may
  // already use or destroy the component.
  c.updateSlot_ = updateList_.size();
  updateList_.push_back(&c);
  RefreshComponent(c);
}

void World::SetActive(SceneObject& object, bool active) {
  if (object.activeFlag_ == active) return;
  object.activeFlag_ = active;
  RefreshActive(object);
}

void World::SetEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  component.enabled_ = enabled;
  // Before it is attached, a component only records the flag; Attach applies it through
  // RefreshComponent.
  if (component.object_ != nullptr) RefreshComponent(component);
}

void World::Call(Component& component, Hook hook, const char* hookName) {
  // Counts nested hook calls and is undone on every way out. Exceptions are logged and end here,
  // so a failing hook does not cut short the walk or frame step that called it.
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(hookDepth_);
  try {
    (component.*hook)();
  } catch (const std::exception& e) {
    ConsoleWrite(ConsoleType::Error, "Exception in " + component.GetType().Name() + "." + hookName + " of '" +
                                         component.Name() + "': " + e.what());
  } catch (...) {
    ConsoleWrite(ConsoleType::Error, "Unknown exception in " + component.GetType().Name() + "." + hookName +
                                         " of '" + component.Name() + "'");
  }
}

// The one place that decides OnCreate and the OnEnabled/OnDisabled pairing; hooks may re-enter it.
void World::RefreshComponent(Component& c) {
  SceneObject& o = *c.object_;
  if (&c == o.transform_) return;
  // OnCreate waits for the object to be active in the tree but ignores enabled_: a disabled
  // component on an active object is created without getting OnEnabled.
  if (o.activeInTree_ && !c.created_ && !c.dying_) {
    c.created_ = true;
    Call(c, &Component::OnCreate, "OnCreate");
  }
  // Worked out after OnCreate, since that hook may have disabled the component or deactivated its
  // object. If a nested call has already brought live_ to this value, the next line stops a second
  // OnEnabled.
  bool want = c.enabled_ && c.created_ && o.activeInTree_ && !c.dying_;
  if (want == c.live_) return;
  c.live_ = want;
  if (want) {
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.emplace_back(&c);
    }
    Call(c, &Component::OnEnabled, "OnEnabled");
  } else {
    Call(c, &Component::OnDisabled, "OnDisabled");
  }
}

void World::RefreshActive(SceneObject& o) {
  Transform* parent = o.transform_->parent_;
  bool want = o.activeFlag_ && !o.dying_ && (parent == nullptr || parent->object_->activeInTree_);
  // Children depend on this object's flag alone, so when it stays the same nothing below can
  // change.
  if (want == o.activeInTree_) return;
  o.activeInTree_ = want;
  // A hook that flips the state again handles the rest of the walk itself; stop here then.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    if (o.activeInTree_ != want) return;
    Component& c = *o.components_[i];
    RefreshComponent(c);
    // Routines stop when the object goes inactive; disabling just the component through SetEnabled
    // leaves them running.
    if (!want) c.StopAllRoutines();
  }
  // Walked as a copy because hooks may move children. One that has left is skipped below, as
  // SetParent refreshed it under its new parent; one that joined was refreshed there too.
  std::vector<Transform*> children = o.transform_->children_;
  for (Transform* child : children) {
    if (o.activeInTree_ != want) return;
    if (child->parent_ == o.transform_) RefreshActive(*child->object_);
  }
}

void World::Detach(Transform& t) {
  std::vector<Transform*>& siblings = t.Siblings();
  // The transform must be attached when this is called, since erase needs an element that was
  // found.
  siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
  t.parent_ = nullptr;
  t.scene_ = nullptr;
}

void World::AttachAsLast(Transform& t, Transform* parent, Scene* scene) {
  if (parent != nullptr) {
    parent->children_.push_back(&t);
    t.parent_ = parent;
  } else {
    scene->roots_.push_back(&t);
    // Only roots carry a scene; for a child it is looked up through Root().
    t.scene_ = scene;
  }
}

void World::SetParent(Transform& t, Transform* parent, bool keepWorldPosition) {
  if (parent == t.parent_) return;
  SceneObject& o = *t.object_;
  if (o.dying_ || (parent != nullptr && parent->object_->dying_)) {
    ConsoleWrite(ConsoleType::Error, "SetParent of '" + o.Name() + "' refused: an object being destroyed cannot move");
    return;
  }
  if (parent != nullptr && parent->IsChildOf(t)) {
    ConsoleWrite(ConsoleType::Error,
                 "SetParent of '" + o.Name() + "' refused: '" + parent->Name() + "' is the object itself or its descendant");
    return;
  }
  Vector3 position = t.Position();
  Quaternion rotation = t.Rotation();
  Vector3 scale = t.WorldScale();
  // Read before Detach clears it, so that an object losing its parent becomes a root of the same
  // scene.
  Scene* scene = t.Root()->scene_;
  Detach(t);
  AttachAsLast(t, parent, parent == nullptr ? scene : nullptr);
  if (keepWorldPosition) {
    t.SetPosition(position);
    t.SetRotation(rotation);
    Vector3 parentScale = parent != nullptr ? parent->WorldScale() : Vector3::One();
    // A world scale of 6 under a parent scale of 2 gives a local 3; a parent scale of 0 gives 0
    // instead of a division by zero.
    auto divide = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    t.localScale_ = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
  }
  RefreshActive(o);
}

void World::MarkSurvivor(SceneObject& object, bool survive) {
  // The whole tree moves, even when the object given is a child deep inside it.
  Transform* root = object.transform_->Root();
  if (root->object_->dying_) return;
  Scene* target = survive ? survivors_.get() : nullptr;
  if (!survive) {
    if (root->scene_ != survivors_.get()) return;
    target = &SceneForNewObject();
  }
  if (root->scene_ == target) return;
  Detach(*root);
  AttachAsLast(*root, nullptr, target);
}

void World::RequestDestroy(Object& object) {
  if (object.destroyRequested_) return;
  if (auto* t = dynamic_cast<Transform*>(&object)) {
    ConsoleWrite(ConsoleType::Error, "Destroy of the Transform of '" + t->Name() + "' refused: destroy its object instead");
    return;
  }
  if (dynamic_cast<Scene*>(&object) != nullptr) {
    ConsoleWrite(ConsoleType::Error, "Destroy of a scene refused: unload it with SceneManager::UnloadScene");
    return;
  }
  // Makes repeated requests harmless. The object stays in use until ProcessDestroyQueue reaches
  // it.
  object.destroyRequested_ = true;
  destroyQueue_.emplace_back(&object);
}

void World::DestroyObjectNow(SceneObject& root) {
  if (root.dying_) return;
  std::vector<SceneObject*> subtree;
  CollectSubtree(root, subtree);
  // The whole subtree is marked before any hook runs; from here on SetParent and CreateObject
  // refuse to move or add children in it.
  for (SceneObject* o : subtree) o->dying_ = true;
  // Children refused to move while dying, so the subtree stays as collected.
  RefreshActive(root);
  for (SceneObject* o : subtree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (&c == o->transform_ || c.dying_) continue;
      c.dying_ = true;
      RefreshComponent(c);
      c.StopAllRoutines();
      if (c.created_) Call(c, &Component::OnDestroyed, "OnDestroyed");
    }
  }
  for (SceneObject* o : subtree) {
    // OnDestroyed hooks may have started routines again, also on components already passed.
    for (auto& c : o->components_) c->StopAllRoutines();
  }
  Detach(*root.transform_);
  for (SceneObject* o : subtree) {
    // Every reference into the subtree goes dead before the first object is freed, so no
    // destructor can reach a half-freed neighbour through a Ref.
    o->liveness_->alive = false;
    for (auto& c : o->components_) c->liveness_->alive = false;
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    for (auto& c : o->components_) {
      if (c.get() != o->transform_) ReleaseComponent(*c);
    }
    std::size_t slot = o->storeSlot_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
    // The last object fills the gap. Removing slot 2 of 5 moves the object from slot 4 to slot 2
    // and updates its storeSlot_; a removed last object needs no move.
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->storeSlot_ = slot;
    }
    objects_.pop_back();
  }
}

void World::DestroyComponentNow(Component& c) {
  if (c.dying_) return;
  c.dying_ = true;
  RefreshComponent(c);
  c.StopAllRoutines();
  if (c.created_) Call(c, &Component::OnDestroyed, "OnDestroyed");
  c.StopAllRoutines();
  c.liveness_->alive = false;
  ReleaseComponent(c);
  auto& list = c.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  // Searched only now because hooks may have changed the list. The component is freed at the end
  // of the function, after the list is in order again.
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
}

void World::ReleaseComponent(Component& c) {
  if (c.updateSlot_ < updateList_.size() && updateList_[c.updateSlot_] == &c) {
    // Only blanked, not erased, because RunUpdates or RunAfterFrames may be walking the list by
    // index.
    updateList_[c.updateSlot_] = nullptr;
    ++updateListHoles_;
  }
}

void World::CompactUpdateList() {
  if (updateListHoles_ == 0) return;
  std::erase(updateList_, nullptr);
  // [A, null, C] has become [A, C], so C's slot changes from 2 to 1; the order of updates stays
  // the same.
  for (std::size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateSlot_ = i;
  updateListHoles_ = 0;
}

void World::RunStarts() {
  // Taking the queue over leaves components that become live during OnFirstFrame for the next
  // call.
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (auto& ref : queue) {
    Component* c = ref.Get();
    if (c == nullptr) continue;
    // A component that is not live now misses its turn, but with this flag cleared
    // RefreshComponent can queue it again later.
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      c->started_ = true;
      Call(*c, &Component::OnFirstFrame, "OnFirstFrame");
    }
  }
}

void World::RunUpdates() {
  // Components added meanwhile are appended and wait for their OnFirstFrame next frame.
  std::size_t count = updateList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i];
    if (c != nullptr && c->live_ && c->started_) Call(*c, &Component::Update, "Update");
  }
}

void World::RunAfterFrames() {
  // Components added during this walk lie beyond the count and are not visited.
  std::size_t count = updateList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i];
    if (c != nullptr && c->live_ && c->started_) Call(*c, &Component::AfterFrame, "AfterFrame");
  }
}

void World::ProcessDestroyQueue() {
  // Each pass takes the requests made during the one before. What is left after the last pass
  // stays queued for the next call.
  for (int pass = 0; pass < kMaxDestroyPasses && !destroyQueue_.empty(); ++pass) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue) {
      Object* object = ref.Get();
      if (object == nullptr) continue;
      if (auto* so = dynamic_cast<SceneObject*>(object)) {
        DestroyObjectNow(*so);
      } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
      }
    }
  }
  CompactUpdateList();
}

Scene& World::SceneForNewObject() {
  if (buildingScene != nullptr) return *buildingScene;
  // The active scene is made on first need, so objects can be created before a scene has been
  // added.
  if (activeScene == nullptr) activeScene = &AddScene("Untitled");
  return *activeScene;
}

Scene& World::AddScene(std::string name) {
  scenes.push_back(std::make_unique<Scene>(std::move(name)));
  scenes.back()->loaded_ = true;
  return *scenes.back();
}

void World::RemoveScene(Scene& scene) {
  auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes.end()) return;
  // Keeps the scene alive until the pointers to it are cleared. Its objects are neither destroyed
  // nor moved here, so the caller has to deal with them first.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes.erase(it);
  owned->loaded_ = false;
  if (activeScene == &scene) activeScene = scenes.empty() ? nullptr : scenes.front().get();
  if (buildingScene == &scene) buildingScene = nullptr;
}

}  // namespace engine::detail
