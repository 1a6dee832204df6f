#include "battle/pool/auto_hidden.h"

#include "platform/engine/scene_object.h"

namespace {
const bool kRegistered = (engine::TypeRegistry::Register<AutoHidden>(), true);
}  // namespace

void AutoHidden::OnEnabled() { StartRoutine(HideLater()); }

engine::Routine AutoHidden::HideLater() {
  co_await engine::WaitSeconds(time);
  GetSceneObject()->SetActive(false);
}
