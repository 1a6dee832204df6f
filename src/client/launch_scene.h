// The scene the client boots into and that a restart reloads.
#pragma once

#include <deque>

#include "client/launch_boot.h"

namespace client {

inline constexpr const char* kLaunchScene = "LaunchScene";

// Registers the launch scene. Each build appends a record to launches and makes a "Launcher"
// object whose LaunchBoot boots with settings (numbered as that launch) into the record; the
// records must outlive the scene.
void RegisterLaunchScene(const LaunchSettings& settings, std::deque<LaunchRecord>& launches);

}  // namespace client
