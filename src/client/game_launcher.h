// GameLauncher: the launch scene's component that boots the client. Launch() loads the main
// scene next to the launch scene and, side by side, runs the boot routine: the language, the
// version check, the packages (copied from the bundle, then updated), the script loader and the
// main script's Startup, which connects to the game server. When both the main scene has loaded
// and the connection is up, the launch scene is unloaded and the main script's Bootstrap runs,
// once per launch. It shows the boot's status line, progress and versions, the forced-update
// panel and, when the game server stays unreachable, the maintenance panel.
//
// The first bootstrap of the process installs the restart clean-up and the quit notification
// on GameApp; they keep only the main script's module name, never the launcher, which goes away
// with its scene. A restart reloads the launch scene, whose new launcher launches at once.
//
// Every launch step is logged ("TrackLaunch" and {"launch_step": step}), sent to the analytics
// service when there is one, and raised on OnLaunchStep. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/event.h"
#include "locale/locale_code.h"
#include "locale/localize.h"
#include "network/network_manager.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/pending_operation.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/selectable.h"
#include "services/game_launch.h"

namespace Halvern {

class GameLauncher final : public engine::Component, public GameLaunch {
  ENGINE_OBJECT_TYPE(GameLauncher, engine::Component, "Halvern.GameLauncher")

 public:
  // Name by which the launch scene is unloaded.
  static constexpr const char* kLaunchSceneName = "LaunchScene";
  static constexpr int kMainSceneLoadPriority = 100;
  static constexpr float kVersionCheckTimeoutSeconds = 5;
  static constexpr const char* kVersionCheckPath = "/check_version.php";
  static constexpr const char* kLaunchEvent = "gt_launch_step";

  std::string MainScene;
  engine::Color InfoColor;
  engine::Color ErrorColor;
  engine::Ref<Localize> Version;
  engine::Ref<engine::Text> Tips;
  engine::Ref<engine::Slider> ProgressBar;
  engine::Ref<engine::SceneObject> ForceUpdatePanel;
  engine::Ref<engine::Button> ForceUpdateButton;
  engine::Ref<engine::SceneObject> Maintenance;
  engine::Ref<engine::Button> MaintenanceConfirm;
  std::vector<SystemLanguage> SupportLanguageList;
  std::string Script = "main";
  std::int32_t ReconnectMax = 10;

  // The process-wide handlers of the first bootstrap are installed.
  static inline bool onceFlag = false;

  // Every launch step, as it is tracked.
  static inline core::Event<std::string> OnLaunchStep;
  // A main script function ("Startup", "Bootstrap", "Quit") was called: the function, and the
  // error it raised or empty. A step whose call failed is abandoned.
  static inline core::Event<std::string, std::string> OnMainScriptCalled;

  void Launch() override;
  void TrackLaunch(const std::string& step);

  void ChangeVersion(const std::string& version);
  void ChangeTips(const std::string& tips, bool error);
  void ChangeProgress(std::int32_t progress);
  void OnConnected(bool success);

  bool Launched() const { return launched_; }
  bool ForcedUpdate() const { return forcedUpdate_; }
  bool UpdateFailed() const { return updateFailed_; }
  std::int32_t ReconnectCount() const { return reconnectCount_; }

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  engine::Routine Boot();
  engine::Routine CheckAppVersion(bool& forced);
  engine::Routine ReconnectLater();
  void OnMainSceneLoaded(engine::PendingOperation& load);
  void Bootstrap();
  void ShowTips(const std::string& key, bool error);
  void StopListeningToConnection();

  bool loadMainSceneFinish_ = false;
  bool waitForBootstrap_ = false;
  std::int32_t reconnectCount_ = 0;
  bool launched_ = false;
  bool launchRequested_ = false;
  bool bootstrapStarted_ = false;
  bool forcedUpdate_ = false;
  bool updateFailed_ = false;
  engine::Ref<NetworkManager> network_;
  core::Event<bool>::Id connectedHandler_ = 0;
  core::Event<std::string>::Id versionHandler_ = 0;
  core::Event<std::string, bool>::Id tipsHandler_ = 0;
  core::Event<std::int32_t>::Id progressHandler_ = 0;
};

}  // namespace Halvern
