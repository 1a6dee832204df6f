/*
 * Runs the client unattended: it sets up the bundle, boots the launch scene, restarts longer runs
 * once about halfway, quits at the end and returns what happened. RunClient ties everything to one
 * ClientSummary, which the frame tick, the heartbeat, the launch watch and the app's event
 * handlers fill in by reference while the engine loop runs. The order matters: bundle, bindings
 * and scenes come before the first scene load, and results are read before the engine is reset.
 * PrintSummary then turns the summary into text with the helpers above it.
 */
#include "client/client_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

#include "app/game_app.h"
#include "app/log.h"
#include "app/routine_runner.h"
#include "app/update_manager.h"
#include "client/boot_error.h"
#include "client/client_bindings.h"
#include "client/launch_watch.h"
#include "client/main_script.h"
#include "platform/lua/scene_file.h"
#include "client/stop_signal.h"
#include "network/network_manager.h"
#include "package/package_config.h"
#include "package/package_loader.h"
#include "platform/engine/app.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "script/lua_manager.h"

namespace client {
namespace {

using Halvern::Log;

constexpr const char* kLaunchScene = Halvern::GameLauncher::kLaunchSceneName;

std::string Seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The long-lived routine: one log line per second of game time, across restarts.
engine::Routine Heartbeat(std::int64_t& ticks) {
  // The count lives in the caller's summary, not in the coroutine, so it carries on when a restart
  // stops this routine and a new one starts. The referenced counter has to outlive the routine.
  while (true) {
    co_await engine::WaitSeconds(1.0f);
    ++ticks;
    Log::Infof("Heartbeat {0}: frame {1}, {2} s of game time", ticks, engine::App::FrameCount(),
               Seconds(engine::App::Time()));
  }
}

std::string LanguageLine(const ClientSummary& s) {
  const auto read = std::count_if(s.launches.begin(), s.launches.end(),
                                  [](const LaunchRecord& l) { return !l.languageFile.empty(); });
  if (read == 0) return "not read";
  const LaunchRecord& first = s.launches.front();
  return first.languageFile + ": " + std::to_string(first.languageTexts) + " texts, read by " + std::to_string(read) +
         " of " + std::to_string(s.launches.size()) + " launches";
}

std::string ConfigLine(const ClientSummary& s) {
  const auto loaded = std::count_if(s.launches.begin(), s.launches.end(),
                                    [](const LaunchRecord& l) { return l.config.has_value(); });
  if (loaded == 0) return "not loaded";
  const ConfigTables& tables = *s.launches.front().config;
  std::string line = "Config.bin: " + std::to_string(tables.rows.size()) + " tables, " +
                     std::to_string(tables.TotalRows()) + " rows (";
  bool first = true;
  for (const char* name : {"Tower", "Monster", "Skill", "Bullet", "Buff", "EnemyGroup", "LevelWorld"}) {
    line += (first ? "" : ", ") + std::string(name) + " " + std::to_string(tables.RowsOf(name));
    first = false;
  }
  return line + "), loaded once, used by " + std::to_string(loaded) + " of " + std::to_string(s.launches.size()) +
         " launches";
}

// "1101: 420, 1201: 388" (damage per tower type).
std::string DamageText(const LevelReport& level) {
  if (level.damage.empty()) return "no tower damage";
  std::string text = "damage per tower ";
  bool first = true;
  for (const auto& [tower, damage] : level.damage) {
    text += (first ? "" : ", ") + std::to_string(tower) + ": " + damage;
    first = false;
  }
  return text;
}

// Launches that played no battle are skipped, and each level gets its own row, indented to the
// column where PrintSummary starts its values. A step is a tenth of a second, so 600 steps are one
// minute of battle.
std::string BattleLine(const ClientSummary& s) {
  std::string line;
  for (const LaunchRecord& launch : s.launches) {
    if (!launch.battle) continue;
    for (const LevelReport& level : launch.battle->levels) {
      line += std::string(line.empty() ? "" : "\n                       ") + "level " +
              std::to_string(level.levelId) + ": " + level.result + " after " + std::to_string(level.waves) +
              " waves (" + std::to_string(level.steps) + " steps of 0.1 s); " + std::to_string(level.towers) +
              " towers built, " + std::to_string(level.levelUps) + " level-ups; " + std::to_string(level.kills) +
              " kills, " + std::to_string(level.gold) + " gold; " + DamageText(level);
    }
  }
  return line.empty() ? "not played" : line;
}

// Returns as soon as the launch's story ends: an empty versionBefore means the content step was
// not reached. After that, updated has three states: unset for no check, false for a failed update
// and true for a check that went through.
std::string ContentLine(const LaunchRecord& launch, int number) {
  const ContentRecord& c = launch.content;
  std::string line = "launch " + std::to_string(number) + ": ";
  if (c.versionBefore.empty()) return line + "not reached";
  line += c.extracted ? "extracted " + std::to_string(c.packagesCopied) + " packages from the bundle"
                      : std::string("nothing to extract");
  line += ", content " + c.versionBefore + "; ";
  if (!c.updated) return line + "no update check (offline)";
  if (!*c.updated) return line + "update FAILED (" + std::to_string(c.update.failedCount) + " packages failed)";
  // After a successful check, equal versions mean that nothing was newer, so download figures are
  // printed only when the version changed.
  if (c.versionAfter == c.versionBefore) return line + "content server: " + c.versionAfter + " is current";
  return line + "updated to " + c.versionAfter + ": " + std::to_string(c.update.successCount) + " of " +
         std::to_string(c.update.updateCount) + " changed packages downloaded and verified, " +
         std::to_string(c.update.bytesDownloaded) + " bytes downloaded";
}

std::string ContentLines(const ClientSummary& s) {
  std::string lines;
  int number = 0;
  for (const LaunchRecord& launch : s.launches) {
    lines += std::string(lines.empty() ? "" : "\n                       ") + ContentLine(launch, ++number);
    if (!launch.content.progress.empty()) {
      std::string values;
      for (std::int32_t p : launch.content.progress) values += (values.empty() ? "" : " ") + std::to_string(p);
      lines += "\n                         boot progress seen: " + values;
    }
  }
  return lines.empty() ? "no launch" : lines;
}

// A launch without an echo record still adds its connection and its attempts, so failed
// connections show in the totals even when no message was sent.
std::string ServerLine(const ClientSummary& s) {
  if (!s.server) return "none given (--server ADDRESS:PORT)";
  int connected = 0, attempts = 0;
  std::int64_t sent = 0, echoed = 0, bytes = 0, drops = 0;
  for (const LaunchRecord& launch : s.launches) {
    connected += launch.connected ? 1 : 0;
    attempts += launch.connectAttempts;
    if (!launch.echo) continue;
    sent += launch.echo->sent;
    echoed += launch.echo->echoed;
    bytes += launch.echo->bytes;
    drops += launch.echo->drops;
  }
  return s.server->ToString() + ": connected at " + std::to_string(connected) + " of " +
         std::to_string(s.launches.size()) + " launches (" + std::to_string(attempts) +
         " attempts); the main script's echo: " + std::to_string(echoed) + " of " + std::to_string(sent) +
         " messages back intact over the encrypted stream (" + std::to_string(bytes) + " bytes); connection lost " +
         std::to_string(drops) + (drops == 1 ? " time" : " times");
}

// Separate counts show a script that started but did not quit, as in "Startup 2 of 2" beside "Quit
// 1 of 2". Frame counts are listed per launch, such as "45 + 44", not added up.
std::string ScriptLine(const ClientSummary& s) {
  int started = 0, bootstrapped = 0, quit = 0;
  std::string frames;
  for (const LaunchRecord& launch : s.launches) {
    started += launch.startup ? 1 : 0;
    bootstrapped += launch.bootstrap ? 1 : 0;
    quit += launch.quit ? 1 : 0;
    if (launch.scriptFrames) frames += (frames.empty() ? "" : " + ") + std::to_string(*launch.scriptFrames);
  }
  const std::string of = " of " + std::to_string(s.launches.size());
  return std::string(kMainScript) + ": Startup " + std::to_string(started) + of + ", Bootstrap " +
         std::to_string(bootstrapped) + of + ", Quit " + std::to_string(quit) + of + " launches, each in a fresh VM" +
         (frames.empty() ? "" : "; frames the script counted: " + frames);
}

std::string StepsLines(const ClientSummary& s) {
  std::string lines;
  int number = 0;
  for (const LaunchRecord& launch : s.launches) {
    std::string steps;
    for (const std::string& step : launch.steps) steps += (steps.empty() ? "" : " ") + step;
    lines += std::string(lines.empty() ? "" : "\n                       ") + "launch " + std::to_string(++number) +
             ": " + (steps.empty() ? std::string("none") : steps);
  }
  return lines.empty() ? "no launch" : lines;
}

std::string ViewLine(const ClientSummary& s) {
  const auto settled = std::count_if(s.launches.begin(), s.launches.end(),
                                     [](const LaunchRecord& l) { return l.view && l.view->done; });
  if (settled == 0) return "not shown";
  return "Views/DemoPanel.json bound by the demo view-model in " + std::to_string(settled) + " of " +
         std::to_string(s.launches.size()) + " launches; it shows " + s.launches.front().view->shows;
}

}  // namespace

// Takes the first error in launch order. An empty string means that no launch recorded one, and
// PrintSummary then leaves the row out.
std::string ClientSummary::BootError() const {
  for (const LaunchRecord& launch : launches) {
    if (!launch.error.empty()) return launch.error;
  }
  return {};
}

// A restart that began must also have finished. hubCalls == frames expects one frame tick per
// frame, so it shows a subscription lost in a restart as well as one made twice. The separate
// empty() test is needed because all_of is true for an empty list.
bool ClientSummary::Healthy() const {
  // An unset updated counts as fine, since an offline launch makes no check; only an explicit
  // false fails the run.
  const bool booted = std::all_of(launches.begin(), launches.end(), [](const LaunchRecord& l) {
    return l.finished && l.quit && l.error.empty() && l.content.updated.value_or(true);
  });
  return !launches.empty() && booted && (restarts == 0 || restartFinished) && quitNotified && hubCalls == frames;
}

ClientSummary RunClient(const ClientOptions& options) {
  if (options.verbose) Log::Threhold = Halvern::LogLevel::Debug;
  ClientSummary summary;
  summary.bundle = SetupBundle(options.bundle.empty() ? DefaultBundlePath() : options.bundle, options.persistent);
  summary.fps = options.fps;
  summary.paced = !options.fast;
  summary.server = options.server;
  const std::int64_t frameCount = options.FrameCount();
  // A restart takes two frames; shorter runs skip it.
  const std::int64_t restartFrame = frameCount >= 4 ? frameCount / 2 : 0;

  QuitOnStopSignal();
  RegisterClientBindings();
  if (engine::lua::SceneFile::RegisterBundleScenes() == 0 || !engine::SceneManager::IsRegistered(kLaunchScene)) {
    throw BootError("the bundle " + summary.bundle.bundlePath + " has no " + kLaunchScene + " in its Scenes folder");
  }
  LaunchSettings launch;
  launch.server = options.server;
  launch.offline = options.offline;
  launch.idleWhileWaiting = options.fast;
  if (options.offline) {
    // Has to come after SetupBundle, which applies the bundle's settings to PackageConfig and
    // could overwrite both values.
    Halvern::PackageConfig::ApiURL.clear();
    Halvern::PackageConfig::DownloadRetriesMax = 1;
  }

  Halvern::GameApp* app = Halvern::GameApp::Instance();
  app->LaunchSceneReference = kLaunchScene;
  // Restart halfway and quit at the end, each once the current launch has finished booting.
  std::unique_ptr<LaunchWatch> watch;
  // watch is captured by reference because it is still null here; it is created below, before the
  // engine loop can call this.
  const auto frameTick = [&summary, &watch, app, restartFrame, frameCount] {
    ++summary.hubCalls;
    // Comes ahead of the early return, so the watch also sees the frames in which a launch is
    // booting or restarting.
    watch->CheckFrame();
    const std::int64_t frame = engine::App::FrameCount();
    Log::Debug("Frame", frame);
    // During a restart the last record can still be the old, finished launch, so IsRestarting()
    // has to be false as well.
    const bool booted = !app->IsRestarting() && !summary.launches.empty() && summary.launches.back().finished;
    if (!booted) return;
    // Uses >= rather than ==, because a launch may still be booting at the planned frame. If a
    // 90-frame run boots until frame 120, the restart comes then and the quit once the second
    // launch has finished. Testing the restart first keeps a late boot from skipping it.
    if (summary.restarts == 0 && restartFrame > 0 && frame >= restartFrame) {
      app->Restart();
    } else if (frame >= frameCount) {
      engine::App::Quit();
    }
  };
  // The restart clean-up empties the per-frame hub and stops the routine runner's routines:
  // each launch subscribes the run's frame tick and starts its heartbeat again when they are gone.
  core::Event<>::Id tick = 0;
  engine::RoutineHandle heartbeat;
  const auto keepRunning = [&summary, &tick, &heartbeat, frameTick] {
    if (Halvern::UpdateManager* hub = Halvern::UpdateManager::Instance()) {
      // Remove before Add keeps a single subscription even if the old one is still there; a second
      // would count frames twice and break the hubCalls == frames test in Healthy.
      hub->OnUpdate.Remove(tick);
      tick = hub->OnUpdate.Add(frameTick);
    }
    Halvern::RoutineRunner* routines = Halvern::RoutineRunner::Instance();
    // Started only if the last one has stopped, as two heartbeats would both add to the same
    // counter.
    if (routines != nullptr && !heartbeat.IsRunning()) heartbeat = routines->StartRoutine(Heartbeat(summary.heartbeats));
  };
  // The watch gets keepRunning for the launches to come; the direct call after it puts the tick
  // and the heartbeat in place before the first scene is loaded.
  watch = std::make_unique<LaunchWatch>(launch, summary.launches, keepRunning);
  keepRunning();
  // The launcher's handlers do the restart clean-up and call the main script's Quit.
  app->OnRestart.Add([&summary] {
    // Counts restarts begun, not finished; frameTick reads it to restart only once.
    ++summary.restarts;
    Log::Info("Restart: the main script quits; closing the connection, the script VM and the packages");
  });
  app->OnQuit.Add([&summary] {
    summary.quitNotified = true;
    Log::Info("Quitting after", engine::App::FrameCount(), "frames");
  });

  Log::Infof("Booting: {0} frames at {1} fps, {2}", frameCount, options.fps,
             options.fast ? "as fast as possible" : "paced in real time");
  // The handlers above are added first, so that they are in place for the first launch's events.
  engine::SceneManager::LoadScene(kLaunchScene);

  engine::RunOptions run;
  run.realTime = !options.fast;
  run.frameRate = options.fps;
  // The game step is 1/fps in both modes, so --fast shortens real time but not game time: 90
  // frames at 30 fps are 3 s.
  run.stepSeconds = 1.0f / options.fps;
  const auto begin = std::chrono::steady_clock::now();
  summary.frames = engine::App::Run(run);
  summary.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  summary.gameSeconds = engine::App::Time();

  app->Quit();
  // Read before the reset below: a restart counts as finished if one began and the app is no
  // longer in it.
  summary.restartFinished = summary.restarts > 0 && !app->IsRestarting();
  summary.stopSignal = StopSignalReceived();
  watch.reset();
  engine::App::Reset();
  return summary;
}

// Capitals such as NO, NOT finished and FAILED mark results that also make Healthy() false.
void PrintSummary(const ClientSummary& s, std::ostream& out) {
  out << "ravelmoor: " << s.frames << " frames, " << Seconds(s.gameSeconds) << " s game time, "
      << Seconds(s.realSeconds) << " s real time ("
      << (s.paced ? "paced at " + Seconds(s.fps) + " fps" : std::string("unpaced")) << ")\n"
      << "  per-frame hub calls  " << s.hubCalls << "\n"
      << "  heartbeat ticks      " << s.heartbeats << "\n"
      << "  launch scene loads   " << s.launches.size() << " (restarts begun " << s.restarts << ", "
      << (s.restarts == 0 ? "none" : s.restartFinished ? "finished" : "NOT finished") << ")\n"
      << "  quit notified        " << (s.quitNotified ? "yes" : "NO") << "\n"
      << "  bundle               " << s.bundle.bundlePath << ": content " << s.bundle.contentVersion
      << " for application " << s.bundle.appVersion << ", " << s.bundle.packageCount << " packages in the manifest\n"
      << "  persistent data      " << s.bundle.persistentPath << "\n"
      << "  launch steps         " << StepsLines(s) << "\n"
      << "  content packages     " << ContentLines(s) << "\n"
      << "  language file        " << LanguageLine(s) << "\n"
      << "  config tables        " << ConfigLine(s) << "\n"
      << "  main script          " << ScriptLine(s) << "\n"
      << "  game server          " << ServerLine(s) << "\n"
      << "  demo view            " << ViewLine(s) << "\n"
      << "  demo battle          " << BattleLine(s) << "\n";
  if (const std::string error = s.BootError(); !error.empty()) out << "  boot error           " << error << "\n";
  // A stop signal takes precedence over the health check, since an interrupted run may lack its
  // restart or a finished launch: signal 15 prints "stopped by signal 15", whatever Healthy()
  // says.
  out << "  status               "
      << (s.stopSignal != 0 ? "stopped by signal " + std::to_string(s.stopSignal)
                            : s.Healthy() ? std::string("ok") : std::string("FAILED"))
      << "\n";
}

}  // namespace client
