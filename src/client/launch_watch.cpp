/*
 * Follows each launch from outside and writes what it learns into the newest LaunchRecord. Step
 * events fill in the content, language and connection fields; script events mark Startup,
 * Bootstrap and Quit and start the work that follows them. CheckFrame, meant to run once a frame,
 * adds what is not taken from events: the time limit and the forced update. The "StartLaunch" step
 * makes the record, so whatever arrives before the first one is dropped, and after a restart the
 * next one moves Current() on to a new record.
 */
#include "client/launch_watch.h"

#include <exception>
#include <thread>

#include "app/log.h"
#include "app/routine_runner.h"
#include "client/demo_session.h"
#include "locale/localization.h"
#include "package/package_config.h"
#include "package/package_extractor.h"
#include "package/package_loader.h"
#include "package/package_notify.h"
#include "package/package_updater.h"
#include "platform/engine/app.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"

namespace client {
namespace {

using Clock = std::chrono::steady_clock;
using Halvern::GameLauncher;
using Halvern::Log;

// Callers must allow for null, which comes back when the scene is not found or none of its root
// objects leads to a launcher.
GameLauncher* FindLauncher() {
  engine::Scene* scene = engine::SceneManager::GetSceneByName(GameLauncher::kLaunchSceneName);
  if (scene == nullptr) return nullptr;
  for (engine::SceneObject* root : scene->RootObjects()) {
    if (auto* launcher = root->FindComponentBelow<GameLauncher>(true)) return launcher;
  }
  return nullptr;
}

std::string ContentVersion() {
  return Halvern::PackageLoader::PackageManifest ? Halvern::PackageLoader::PackageManifest->Version : std::string();
}

// Without a game server the launch goes on as if the main script's connection had come up.
engine::Routine AnnounceConnection(engine::Ref<GameLauncher> launcher) {
  // The wait keeps OnConnected out of the event raised for Startup. The launcher may be gone a
  // frame later, hence the Ref and the check below.
  co_await engine::WaitFrame();
  if (GameLauncher* target = launcher.Get()) {
    Log::Info("No game server given: the launch goes on as if connected");
    target->OnConnected(true);
  }
}

}  // namespace

// Until a launch begins, the deadline counts from construction; StartLaunch then sets a new one.
// The handlers capture this, so the destructor has to remove them.
LaunchWatch::LaunchWatch(LaunchSettings settings, std::deque<LaunchRecord>& launches, std::function<void()> onLaunch)
    : settings_(std::move(settings)), launches_(launches), onLaunch_(std::move(onLaunch)),
      deadline_(Clock::now() + kLaunchLimit) {
  stepHandler_ = GameLauncher::OnLaunchStep.Add([this](const std::string& step) { OnStep(step); });
  scriptHandler_ = GameLauncher::OnMainScriptCalled.Add(
      [this](const std::string& function, const std::string& error) { OnScriptCalled(function, error); });
}

LaunchWatch::~LaunchWatch() {
  GameLauncher::OnLaunchStep.Remove(stepHandler_);
  GameLauncher::OnMainScriptCalled.Remove(scriptHandler_);
  Halvern::PackageNotify::OnProgressChanged.Remove(progressHandler_);
}

void LaunchWatch::StartLaunch() {
  launches_.emplace_back();
  launcher_ = FindLauncher();
  connectFailures_ = 0;
  deadline_ = Clock::now() + kLaunchLimit;
  // Removed and added again at each launch, so a restart does not leave two handlers recording the
  // same value twice. The handler asks for Current() on each call and so writes to the newest
  // record.
  Halvern::PackageNotify::OnProgressChanged.Remove(progressHandler_);
  progressHandler_ = Halvern::PackageNotify::OnProgressChanged.Add(
      [this](std::int32_t progress) { Current().content.progress.push_back(progress); });
  Log::Info("Launch", launches_.size(), "begins");
  if (onLaunch_) onLaunch_();
}

void LaunchWatch::OnStep(const std::string& step) {
  // StartLaunch only adds the record; the code then carries on, so "StartLaunch" itself becomes
  // the first entry in the new record's steps.
  if (step == "StartLaunch") StartLaunch();
  if (launches_.empty()) return;
  LaunchRecord& record = Current();
  record.steps.push_back(step);
  ContentRecord& content = record.content;
  if (step == "ExtractPackage") {
    // Read here and again at UpdatePackage, once the extraction's results are in. A launch that
    // stops in between keeps this earlier value.
    content.versionBefore = ContentVersion();
  } else if (step == "UpdatePackage") {
    content.extracted = Halvern::PackageExtractor::LastRun().extracted;
    content.packagesCopied = Halvern::PackageExtractor::LastRun().packagesCopied;
    content.versionBefore = ContentVersion();
  } else if (step == "SetupLuaLoader") {
    // Offline or without package mode, updated stays unset, which keeps "no result" apart from a
    // failed update. The version is taken in either case.
    if (Halvern::PackageConfig::EnablePackageMode && !settings_.offline) {
      content.updated = !(launcher_ && launcher_->UpdateFailed());
      content.update = Halvern::PackageUpdater::LastRun();
    }
    content.versionAfter = ContentVersion();
    if (Halvern::Localization::Ready()) {
      record.languageFile = Halvern::Localization::LocalizeFile(Halvern::Localization::Language());
      record.languageTexts = Halvern::Localization::TextCount();
    }
  } else if (step == "Startup") {
    try {
      SetClientLaunch(static_cast<int>(launches_.size()), settings_.server);
    } catch (const std::exception& e) {
      FailLaunch(record, "main script", e.what());
    }
  } else if (step == "ConnectFail") {
    ++connectFailures_;
    ++record.connectAttempts;
    const std::int32_t most = launcher_ ? launcher_->ReconnectMax : 0;
    // ReconnectMax counts the retries after the first attempt: with 3, failures one to three pass
    // and the fourth fails the launch. Without a launcher the limit is 0, so the first failure
    // ends it.
    if (connectFailures_ > most) {
      FailLaunch(record, "game server",
                 "no connection to " + (settings_.server ? settings_.server->ToString() : std::string("the game server")) +
                     " after " + std::to_string(record.connectAttempts) + " attempts (maintenance panel shown)");
    }
  } else if (step == "ConnectSuccess") {
    ++record.connectAttempts;
    record.connected = true;
  }
}

void LaunchWatch::OnScriptCalled(const std::string& function, const std::string& error) {
  if (launches_.empty()) return;
  LaunchRecord& record = Current();
  if (!error.empty()) {
    // A failed Quit is the launch's failure too, but the run is quitting or restarting anyway.
    if (function == "Quit") {
      if (record.error.empty()) record.error = "main script: " + error;
    } else {
      FailLaunch(record, "main script", error);
    }
    return;
  }
  if (function == "Startup") {
    record.startup = true;
    if (!settings_.server) Halvern::RoutineRunner::Instance()->StartRoutine(AnnounceConnection(launcher_));
  } else if (function == "Bootstrap") {
    record.bootstrap = true;
    // The session keeps to this launch's record: the pointer stays valid when a later launch
    // appends to the deque.
    engine::SceneObject::Create("DemoSession")->AddComponent<DemoSession>()->Configure(settings_.server.has_value(), &record);
  } else if (function == "Quit") {
    record.quit = true;
    try {
      // The count must be read now, while the script host still has this VM; the restart clean-up
      // resets the host after Quit. A failed read only costs the count.
      record.scriptFrames = MainScriptInteger("framesSeen");
    } catch (const std::exception& e) {
      Log::Warn("The main script's frame count cannot be read:", e.what());
    }
  }
}

void LaunchWatch::CheckFrame() {
  if (launches_.empty()) {
    // Before the first launch (the analytics start-up may launch it later).
    if (Clock::now() >= deadline_) {
      Log::Error("Launch failed: the launcher did not launch within", kLaunchLimit.count(), "s");
      engine::App::Quit();
    } else if (settings_.idleWhileWaiting) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return;
  }
  LaunchRecord& record = Current();
  // A finished or failed launch is no longer watched, so the time limit cannot fail it afterwards
  // and the idle sleep ends.
  if (record.finished || !record.error.empty()) return;
  if (Clock::now() >= deadline_) {
    FailLaunch(record, "launch", "not finished within " + std::to_string(kLaunchLimit.count()) + " s");
    return;
  }
  if (launcher_ && launcher_->ForcedUpdate()) {
    FailLaunch(record, "version check", "the version service requires a new application version (the forced-update panel is up)");
    return;
  }
  if (settings_.idleWhileWaiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace client
