/*
 * Ties a scene factory to the launch scene's name, so each load starts a new numbered launch, the
 * first being 1.
 */
#include "client/launch_scene.h"

#include "app/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"

namespace client {

// Appending to a deque leaves its existing elements in place, so record pointers given to earlier
// launches stay valid.
void RegisterLaunchScene(const LaunchSettings& settings, std::deque<LaunchRecord>& launches) {
  engine::SceneManager::Register(kLaunchScene, [settings, &launches](engine::Scene&) {
    launches.emplace_back();
    LaunchSettings launch = settings;
    launch.launch = static_cast<int>(launches.size());
    Halvern::Log::Info("Launch scene loaded, launch", launch.launch);
    engine::SceneObject::Create("Launcher")->AddComponent<LaunchBoot>()->Configure(launch, &launches.back());
  });
}

}  // namespace client
