#include "client/client_run.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

#include "app/game_app.h"
#include "app/log.h"
#include "app/routine_runner.h"
#include "app/update_manager.h"
#include "client/language_file.h"
#include "client/launch_scene.h"
#include "client/stop_signal.h"
#include "package/package_loader.h"
#include "platform/engine/app.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"

namespace client {
namespace {

using Halvern::Log;

std::string Seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The long-lived routine: one log line per second of game time, across restarts.
engine::Routine Heartbeat(std::int64_t& ticks) {
  while (true) {
    co_await engine::WaitSeconds(1.0f);
    ++ticks;
    Log::Infof("Heartbeat {0}: frame {1}, {2} s of game time", ticks, engine::App::FrameCount(),
               Seconds(engine::App::Time()));
  }
}

// What every launch reads from the content; a failure ends the run.
void ReadLaunchContent(ClientSummary& summary) {
  try {
    const LanguageFile language = ReadLanguageFile(kDemoLanguage);
    summary.languageFile = language.path;
    summary.languageTexts = language.texts.size();
    ++summary.languageReads;
    Log::Info("Language file", language.path, "read:", language.texts.size(), "texts");
  } catch (const std::exception& e) {
    if (summary.bootError.empty()) summary.bootError = e.what();
    Log::Error("Launch failed:", e.what());
    engine::App::Quit();
  }
}

}  // namespace

bool ClientSummary::Healthy() const {
  return launchLoads >= 1 && (restarts == 0 || restartFinished) && quitNotified && hubCalls == frames &&
         bootError.empty() && languageReads == launchLoads;
}

ClientSummary RunClient(const ClientOptions& options) {
  if (options.verbose) Log::Threhold = Halvern::LogLevel::Debug;
  ClientSummary summary;
  summary.bundle = SetupBundle(options.bundle.empty() ? DefaultBundlePath() : options.bundle, options.persistent);
  summary.fps = options.fps;
  summary.paced = !options.fast;
  const std::int64_t frameCount = options.FrameCount();
  // A restart takes two frames; shorter runs skip it.
  const std::int64_t restartFrame = frameCount >= 4 ? frameCount / 2 : 0;

  QuitOnStopSignal();
  RegisterLaunchScene([&summary] {
    ++summary.launchLoads;
    Log::Info("Launch scene loaded, load", summary.launchLoads);
    ReadLaunchContent(summary);
  });

  Halvern::GameApp* app = Halvern::GameApp::Instance();
  app->LaunchSceneReference = kLaunchScene;
  app->OnRestart.Add([&summary] {
    ++summary.restarts;
    Log::Info("Restart: closing the packages, reloading the launch scene");
    Halvern::PackageLoader::Reset();
  });
  app->OnQuit.Add([&summary] {
    summary.quitNotified = true;
    Log::Info("Quitting after", engine::App::FrameCount(), "frames");
  });

  Halvern::UpdateManager::Instance()->OnUpdate.Add([&summary, app, restartFrame] {
    ++summary.hubCalls;
    Log::Debug("Frame", engine::App::FrameCount());
    if (engine::App::FrameCount() == restartFrame) app->Restart();
  });
  Halvern::RoutineRunner::Instance()->StartRoutine(Heartbeat(summary.heartbeats));

  Log::Infof("Booting: {0} frames at {1} fps, {2}", frameCount, options.fps,
             options.fast ? "as fast as possible" : "paced in real time");
  engine::SceneManager::LoadScene(kLaunchScene);

  engine::RunOptions run;
  run.realTime = !options.fast;
  run.frameRate = options.fps;
  run.fixedDeltaTime = 1.0f / options.fps;
  run.maxFrames = frameCount;
  const auto begin = std::chrono::steady_clock::now();
  summary.frames = engine::App::Run(run);
  summary.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  summary.gameSeconds = engine::App::Time();

  app->Quit();
  summary.restartFinished = summary.restarts > 0 && !app->IsRestarting();
  summary.stopSignal = StopSignalReceived();
  engine::App::Reset();
  return summary;
}

void PrintSummary(const ClientSummary& s, std::ostream& out) {
  out << "ravelmoor: " << s.frames << " frames, " << Seconds(s.gameSeconds) << " s game time, "
      << Seconds(s.realSeconds) << " s real time ("
      << (s.paced ? "paced at " + Seconds(s.fps) + " fps" : std::string("unpaced")) << ")\n"
      << "  per-frame hub calls  " << s.hubCalls << "\n"
      << "  heartbeat ticks      " << s.heartbeats << "\n"
      << "  launch scene loads   " << s.launchLoads << " (restarts begun " << s.restarts << ", "
      << (s.restarts == 0 ? "none" : s.restartFinished ? "finished" : "NOT finished") << ")\n"
      << "  quit notified        " << (s.quitNotified ? "yes" : "NO") << "\n"
      << "  bundle               " << s.bundle.bundlePath << ": content " << s.bundle.contentVersion
      << " for application " << s.bundle.appVersion << ", " << s.bundle.packageCount << " packages in the manifest\n"
      << "  persistent data      " << s.bundle.persistentPath << "\n"
      << "  language file        "
      << (s.languageReads == 0 ? std::string("not read")
                               : s.languageFile + ": " + std::to_string(s.languageTexts) + " texts, read by " +
                                     std::to_string(s.languageReads) + " of " + std::to_string(s.launchLoads) +
                                     " launches")
      << "\n";
  if (!s.bootError.empty()) out << "  boot error           " << s.bootError << "\n";
  out
      << "  status               "
      << (s.stopSignal != 0 ? "stopped by signal " + std::to_string(s.stopSignal)
                            : s.Healthy() ? std::string("ok") : std::string("FAILED"))
      << "\n";
}

}  // namespace client
