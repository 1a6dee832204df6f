#include "client/launch_scene.h"

#include <utility>

#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"

namespace client {

void RegisterLaunchScene(std::function<void()> onBuilt) {
  engine::SceneManager::Register(kLaunchScene, [onBuilt = std::move(onBuilt)](engine::Scene&) {
    if (onBuilt) onBuilt();
  });
}

}  // namespace client
