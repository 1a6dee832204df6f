#include "app/game_app.h"

#include <exception>

#include "app/log.h"
#include "platform/engine/app.h"
#include "platform/engine/scene_manager.h"

namespace Halvern {

namespace {
constexpr int kLaunchScenePriority = 100;
}  // namespace

void GameApp::OnAwake() {
  quittingSubscription_ = engine::App::Quitting().Add([this] { OnQuit.Raise(); });
}

void GameApp::OnSingletonDestroy() { engine::App::Quitting().Remove(quittingSubscription_); }

void GameApp::Restart() {
  if (restart_) return;
  restart_ = true;
  // A refused start (the object is inactive) leaves nothing under way.
  if (!StartRoutine(RestartRoutine()).IsRunning()) restart_ = false;
}

void GameApp::Quit() { engine::App::Quit(); }

engine::Routine GameApp::RestartRoutine() {
  co_await engine::WaitFrame();
  // A failing handler must not leave the application without its launch scene.
  try {
    OnRestart.Raise();
  } catch (const std::exception& e) {
    Log::Error("Restart handler failed:", e.what());
  }
  const auto load = engine::SceneManager::LoadScene(LaunchSceneReference, engine::SceneLoad::Replace,
                                                    kLaunchScenePriority);
  co_await engine::WaitFor(load);
  if (load->Succeeded()) {
    restart_ = false;
  } else {
    Log::Error("Load LaunchScene fail");
  }
}

}  // namespace Halvern
