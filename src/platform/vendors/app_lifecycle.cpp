/*
 * Holds one process-wide pause flag and raises an event when it flips.
 */
#include "platform/vendors/app_lifecycle.h"

namespace engine::vendors {
namespace {

bool paused = false;

}  // namespace

core::Event<bool>& AppLifecycle::PauseChanged() {
  static core::Event<bool> event;
  return event;
}

bool AppLifecycle::Paused() { return paused; }

void AppLifecycle::SetPaused(bool value) {
  if (paused == value) return;
  // Stored before the event is raised, so a handler that calls Paused sees the new value.
  paused = value;
  PauseChanged().Raise(value);
}

}  // namespace engine::vendors
