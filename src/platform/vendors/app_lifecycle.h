// The host's pause notifications: the application goes to the background (paused) and comes
// back. A headless run never pauses by itself; the client's quit and tests call SetPaused.
#pragma once

#include "core/event.h"

namespace engine::vendors {

class AppLifecycle {
 public:
  AppLifecycle() = delete;

  static core::Event<bool>& PauseChanged();
  static bool Paused();
  // Raises PauseChanged when the state changes.
  static void SetPaused(bool paused);
};

}  // namespace engine::vendors
