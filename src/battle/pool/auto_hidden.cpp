/*
 * Each activation starts one routine that waits once, then deactivates its own object.
 */
#include "battle/pool/auto_hidden.h"

#include "platform/engine/scene_object.h"

void AutoHidden::OnEnabled() { StartRoutine(HideLater()); }

engine::Routine AutoHidden::HideLater() {
  co_await engine::WaitSeconds(time);
  GetSceneObject()->SetActive(false);
}
