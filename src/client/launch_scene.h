// The scene the client boots into and that a restart reloads.
#pragma once

#include <functional>

namespace client {

inline constexpr const char* kLaunchScene = "LaunchScene";

// Registers the launch scene; onBuilt runs each time the scene is built.
void RegisterLaunchScene(std::function<void()> onBuilt);

}  // namespace client
