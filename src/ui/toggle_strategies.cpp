/*
 * Two ways to show and hide a panel. SetActive switches the object itself; SetPosition keeps it
 * active and instead changes its position, opacity, input and script. Run starts a SetPosition
 * change and Finish completes it, at once or, when entering with an animator, after the current
 * state's length.
 */
#include "ui/toggle_strategies.h"

#include "app/log.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/type_info.h"

namespace Halvern {

namespace {

template <typename T>
T* FindOrAdd(engine::SceneObject& object) {
  T* found = object.GetComponent<T>();
  return found != nullptr ? found : object.AddComponent<T>();
}

// The script-bound component is found by its registered type, so this library needs no script host.
engine::Component* ScriptComponent(const engine::SceneObject& object) {
  const engine::TypeInfo* type = engine::TypeRegistry::Find("Halvern.LuaBehaviour");
  return type == nullptr ? nullptr : object.GetComponent(*type);
}

engine::Routine FinishAfter(float seconds, SetPosition* strategy, void (SetPosition::*finish)(bool)) {
  co_await engine::WaitSeconds(seconds);
  (strategy->*finish)(true);
}

}  // namespace

void SetActive::OnEnter() {
  if (object_) object_->SetActive(true);
}

void SetActive::OnLeave() {
  if (object_) object_->SetActive(false);
}

// The host's local position at construction becomes the origin for later moves, so the panel must
// be in its shown place by then. Missing canvas group and raycaster components are added.
SetPosition::SetPosition(engine::Component& host, engine::Vector3 offset)
    : host_(&host),
      transform_(&host.GetTransform()),
      originPosition_(host.GetTransform().LocalPosition()),
      canvasGroup_(FindOrAdd<engine::CanvasGroup>(*host.GetSceneObject())),
      graphicRaycaster_(FindOrAdd<engine::GraphicRaycaster>(*host.GetSceneObject())),
      offset_(offset) {}

void SetPosition::Run(bool entering) {
  if (!transform_ || !host_) return;
  engine::SceneObject& object = *transform_->GetSceneObject();
  transform_->SetLocalPosition(originPosition_);
  Log::Warn("PanelActive Start", object.Name(), entering);
  if (engine::Component* script = ScriptComponent(object)) script->SetEnabled(entering);
  // Cancels an entry still waiting; otherwise its Finish(true) could run after a leave and make
  // the hidden panel interactive again.
  host_->StopRoutine(pending_);
  // Opaque from the start so the entry animation can be seen, while input settings wait for
  // Finish.
  if (canvasGroup_) canvasGroup_->alpha = 1;
  auto* animator = object.GetComponent<engine::Animator>();
  if (animator == nullptr) return Finish(entering);
  animator->SetEnabled(entering);
  if (!entering) return Finish(false);
  // The host is this strategy's owner: the routine stops with it.
  pending_ = host_->StartRoutine(FinishAfter(animator->CurrentStateLength(0), this, &SetPosition::Finish));
}

void SetPosition::Finish(bool entering) {
  if (!transform_) return;
  if (canvasGroup_) {
    canvasGroup_->alpha = entering ? 1.0f : 0.0f;
    canvasGroup_->blocksRaycasts = entering;
    canvasGroup_->interactable = entering;
  }
  if (graphicRaycaster_) graphicRaycaster_->SetEnabled(entering);
  // Computed from the origin, not the current position, so repeated leaves do not add up: origin x
  // 10 and offset x 3000 give 3010 each time.
  if (!entering) transform_->SetLocalPosition(originPosition_ + offset_);
  Log::Warn("PanelActive Finish", transform_->GetSceneObject()->Name(), entering);
}

}  // namespace Halvern
