// The application object: restart (tear down, then reload the launch scene) and quit.
//
// Restart() is ignored while a restart is under way. The restart routine waits one frame, raises
// OnRestart (subscribers tear down scripts, network and packages), then loads the launch scene
// replacing every loaded scene. If that load fails, "Load LaunchScene fail" is logged and the
// restart stays marked as under way, so later Restart() calls are ignored. A handler that throws
// is logged and the launch scene is loaded all the same.
//
// OnQuit is raised exactly once, when the engine is about to quit (after Quit() or any other
// quit request).
#pragma once

#include <string>

#include "app/singleton_behaviour.h"
#include "core/event.h"
#include "platform/engine/routine.h"

namespace Halvern {

class GameApp final : public SingletonBehaviour<GameApp> {
  ENGINE_OBJECT_TYPE(GameApp, engine::Component, "Halvern.GameApp")

 public:
  // Name of the scene that holds the launcher.
  std::string LaunchSceneReference;
  core::Event<> OnRestart;
  core::Event<> OnQuit;

  void Restart();
  // Asks the engine to quit; nothing else.
  void Quit();

  bool IsRestarting() const { return restart_; }

 protected:
  void OnAwake() override;
  void OnSingletonDestroy() override;

 private:
  engine::Routine RestartRoutine();

  bool restart_ = false;
  core::Event<>::Id quittingSubscription_ = 0;
};

}  // namespace Halvern
