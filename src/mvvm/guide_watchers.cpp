/*
 * Points the tutorial finger at an object looked up by path, passes its click count to the script
 * and switches toggle views.
 */
#include "mvvm/guide_watchers.h"

#include "app/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"

namespace Halvern::MVVM {

engine::SceneObject* FindObjectByPath(const std::string& path) {
  std::string_view rest(path);
  if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  const auto slash = rest.find('/');
  // "/Canvas/Panel/Ok" gives root name "Canvas" and below "Panel/Ok"; "Canvas" alone leaves below
  // empty, and the root itself is the result.
  const std::string_view rootName = rest.substr(0, slash);
  const std::string_view below = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  for (engine::Scene* scene : engine::SceneManager::LoadedScenes()) {
    for (engine::SceneObject* root : scene->RootObjects()) {
      if (root->Name() != rootName) continue;
      if (below.empty()) return root;
      // A miss does not end the search, since another root or scene may hold an object of the same
      // name.
      if (engine::SceneObject* found = root->Find(below)) return found;
    }
  }
  return nullptr;
}

void GuideFingerTargetWatcher::OnModelChanged(std::string value) {
  if (!Target) return;
  if (value.empty()) return Target->RemoveTarget();
  engine::SceneObject* object = FindObjectByPath(value);
  // On either error the finger keeps its previous target.
  if (object == nullptr) return Log::Errorf("{0} not found", value);
  auto* rect = object->GetComponent<engine::RectTransform>();
  if (rect == nullptr) return Log::Errorf("{0} has no RectTransform; the finger's target requires one", value);
  Target->SetTarget(rect);
}

void GuideFingerClickWatcher::OnCreate() {
  if (!Target) return;
  // The handler holds a Ref because the finger may outlive this watcher. OnViewChanged is read at
  // each call, so the script may set it later.
  Target->OnClickCountChanged.Add([self = engine::Ref<GuideFingerClickWatcher>(this)](int count) {
    if (self && self->OnViewChanged) self->OnViewChanged(count);
  });
}

void ToggleViewWatcher::OnModelChanged(bool value) {
  if (!Target) Target = GetSceneObject()->GetComponent<ToggleView>();
  if (Target) Target->Toggle(value);
}

}  // namespace Halvern::MVVM
