// GameLauncher on the headless engine, one process per case: the bundle's launch scene, a small
// bundle built by the package builder, a main script whose calls are counted, the dev server's
// version service over HTTPS, and a real refused connection. Frames are stepped by hand.
#include "client/game_launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "app/routine_runner.h"
#include "app/update_manager.h"
#include "client/bundle_setup.h"
#include "client/client_bindings.h"
#include "client_test_bundle.h"
#include "core/files.h"
#include "devserver/content_server.h"
#include "locale/localization.h"
#include "network/network_manager.h"
#include "package/package_config.h"
#include "package/package_loader.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/device_settings.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_manager.h"
#include "platform/lua/scene_file.h"
#include "script/lua_manager.h"
#include "services/iron_handle.h"
#include "services/iron_sdk_controller.h"
#include "services/setting.h"
#include "ui/finger_swipe_listener.h"

namespace {

using Halvern::GameLauncher;
using Halvern::PackageConfig;

// Counts its calls in the global "calls" (kept by the test across VMs through the log).
constexpr const char* kMainScript = R"(
local main = {}
function main.Startup() Halvern.Log.Info("script Startup") end
function main.Bootstrap() Halvern.Log.Info("script Bootstrap") end
function main.Quit() Halvern.Log.Info("script Quit") end
return main
)";

constexpr const char* kTexts = R"({"CheckVersionFail": "version check failed", "RetryConnect": "retrying",
  "ConnectSuccess": "connected", "UpdatePackageFail": "update failed", "LaunchVersion": "v{0} c{1}"})";

class GameLauncherTest : public ::testing::Test {
 protected:
  // Package mode off: the bundle's packages are read in place and the scripts are loose files
  // under the application's data folder.
  void SetUp() override { Prepare(MainScript()); }
  virtual std::string MainScript() const { return kMainScript; }

  // The packaged copy of the main script says so in its log lines; the loose file does not.
  void Prepare(const std::string& mainScript) {
    clienttest::BuildBundle(bundle_.Path(), {{"Locales/en.json", kTexts}, {"Lua/main.lua", Packaged(mainScript)}});
    core::WriteFileAtomic(bundle_.Path() / "Lua" / "main.lua", mainScript);
    client::SetupBundle(bundle_.Path().string(), persistent_.Path().string(), reads_);
    PackageConfig::ApiURL.clear();
    // Outside the global channels the launcher launches by itself.
    Halvern::Setting::Channeltype = channel_;
    engine::Paths::SetBundleFolder(bundle_.Path().string());
    client::RegisterClientBindings();
    ASSERT_GE(engine::lua::SceneFile::RegisterBundleScenes(), 2u);
    Halvern::GameApp::Instance()->LaunchSceneReference = GameLauncher::kLaunchSceneName;
    Halvern::LuaManager::Instance();
    stepHandler_ = GameLauncher::OnLaunchStep.Add([this](const std::string& step) {
      steps_.push_back(step);
      stepTimes_.push_back(engine::App::Time());
    });
    callHandler_ = GameLauncher::OnMainScriptCalled.Add([this](const std::string& function, const std::string& error) {
      calls_.push_back(function + (error.empty() ? "" : " failed"));
    });
  }

  void TearDown() override {
    GameLauncher::OnLaunchStep.Remove(stepHandler_);
    GameLauncher::OnMainScriptCalled.Remove(callHandler_);
    engine::App::Reset();
    core::Settings::Global().Clear();
  }

  void LoadLaunchScene() { engine::SceneManager::LoadScene(GameLauncher::kLaunchSceneName); }

  // Frames of 0.1 s, 1 ms of real time apart so that web requests and connections can answer,
  // until done() or the bounds (frames, 20 s of real time) run out.
  template <typename Done>
  bool RunUntil(Done done, int frames = 3000) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < frames && std::chrono::steady_clock::now() < limit; ++i) {
      if (done()) return true;
      engine::App::Frame(0.1f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  bool Tracked(const std::string& step) const { return std::count(steps_.begin(), steps_.end(), step) > 0; }
  std::size_t Count(const std::string& step) const {
    return static_cast<std::size_t>(std::count(steps_.begin(), steps_.end(), step));
  }

  static std::string Lines(const engine::ConsoleCapture& console) {
    std::string all;
    for (const auto& line : console.Lines()) all += line.text + "\n";
    return all;
  }

  GameLauncher* Launcher() const {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(GameLauncher::kLaunchSceneName);
    if (scene == nullptr) return nullptr;
    for (engine::SceneObject* root : scene->RootObjects()) {
      if (auto* launcher = root->FindComponentBelow<GameLauncher>(true)) return launcher;
    }
    return nullptr;
  }

  static std::string Packaged(std::string script) {
    const std::string loose = "Halvern.Log.Info(\"script ";
    for (std::size_t at = 0; (at = script.find(loose, at)) != std::string::npos; at += loose.size()) {
      script.replace(at, loose.size(), "Halvern.Log.Info(\"packaged script ");
    }
    return script;
  }

  Halvern::ChannelType channel_ = Halvern::ChannelType::NORMAL;
  client::PackageReads reads_ = client::PackageReads::kInPlace;
  clienttest::TempDir bundle_;
  clienttest::TempDir persistent_;
  std::vector<std::string> steps_;
  std::vector<float> stepTimes_;
  std::vector<std::string> calls_;
  core::Event<std::string>::Id stepHandler_ = 0;
  core::Event<std::string, std::string>::Id callHandler_ = 0;
};

// The main scene loads within a frame, long before the boot reaches Startup: the connection
// coming up afterwards bootstraps, and no later connection bootstraps again.
TEST_F(GameLauncherTest, MainSceneFirstThenConnectionBootstrapsOnceWithTheStepsInOrder) {
  engine::ConsoleCapture console;
  LoadLaunchScene();
  ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); }));
  EXPECT_EQ(calls_, (std::vector<std::string>{"Startup"}));
  // Package mode is off: no extraction or update, and the script came from the loose files.
  EXPECT_EQ(steps_, (std::vector<std::string>{"StartLaunch", "LoadMainScene", "SetupLocalization", "LoadMainSceneFinish",
                                               "CheckAppVersion", "SetupLuaLoader", "Startup"}));
  EXPECT_EQ(Halvern::Localization::Language(), 10);
  EXPECT_EQ(console.Count("script Startup"), 1u);
  EXPECT_EQ(console.Count("packaged script"), 0u);
  EXPECT_FALSE(std::filesystem::exists(persistent_.Path() / PackageConfig::PackagePath));
  EXPECT_EQ(console.Count("TrackLaunch {\"launch_step\":\"StartLaunch\"}"), 1u);
  const engine::DeviceSettings& device = engine::DeviceSettings::Current();
  EXPECT_TRUE(device.runInBackground && !device.multiTouch && !device.screenMaySleep);

  Halvern::NetworkManager::Instance()->OnConnected.Raise(true);
  Halvern::NetworkManager::Instance()->OnConnected.Raise(true);  // before the launch scene is gone
  ASSERT_TRUE(RunUntil([&] { return Tracked("Bootstrap"); }));
  for (int i = 0; i < 5; ++i) engine::App::Frame(0.1f);
  EXPECT_EQ(Count("UnloadLaunchScene"), 1u);
  EXPECT_EQ(Count("Bootstrap"), 1u);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Startup", "Bootstrap"}));
  EXPECT_EQ(engine::SceneManager::GetSceneByName(GameLauncher::kLaunchSceneName), nullptr);
  EXPECT_NE(engine::SceneManager::GetSceneByName("MainScene"), nullptr);
  EXPECT_TRUE(GameLauncher::onceFlag);
  EXPECT_EQ(console.Count(" Tips connected"), 2u);
}

TEST_F(GameLauncherTest, ConnectionFirstThenMainSceneBootstrapsOnce) {
  LoadLaunchScene();
  engine::App::Frame(0.1f);  // the launch scene is built and launches; the main scene is queued
  GameLauncher* launcher = Launcher();
  ASSERT_NE(launcher, nullptr);
  ASSERT_TRUE(launcher->Launched());
  ASSERT_FALSE(Tracked("LoadMainSceneFinish"));
  launcher->OnConnected(true);
  launcher->OnConnected(true);
  ASSERT_TRUE(RunUntil([&] { return Tracked("Bootstrap"); }));
  for (int i = 0; i < 5; ++i) engine::App::Frame(0.1f);
  EXPECT_EQ(Count("LoadMainSceneFinish"), 1u);
  EXPECT_EQ(Count("UnloadLaunchScene"), 1u);
  EXPECT_EQ(Count("Bootstrap"), 1u);
}

// Scripts see the launcher by its qualified name: its fields, its steps and its operations.
TEST_F(GameLauncherTest, ScriptsSeeTheLauncher) {
  LoadLaunchScene();
  ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); }));
  engine::lua::Vm& lua = Halvern::LuaManager::Instance()->LuaEnv();
  lua.Globals().Set("launcher", Launcher());
  const std::string seen = lua.DoString(R"(
    steps = {}
    Halvern.GameLauncher.OnLaunchStep:Add(function(step) steps[#steps + 1] = step end)
    launcher:ChangeProgress(40)
    launcher:OnConnected(true)
    launcher:ChangeTips("from a script", false)
    return launcher.Script .. " " .. launcher.MainScene .. " " .. launcher.ReconnectMax .. " " ..
           launcher.ReconnectCount .. " " .. tostring(launcher.ForcedUpdate) .. " " ..
           tostring(Halvern.GameLauncher.onceFlag) .. " " .. #launcher.SupportLanguageList
  )").at(0).As<std::string>();
  EXPECT_EQ(seen, "main MainScene 10 0 false false 1");
  EXPECT_FLOAT_EQ(Launcher()->ProgressBar->Value(), 40.0f);
  EXPECT_EQ(Launcher()->Tips->text, "from a script");
  ASSERT_TRUE(RunUntil([&] { return Tracked("Bootstrap"); }));
  EXPECT_EQ(lua.DoString("return table.concat(steps, ' ')").at(0).As<std::string>(),
            "ConnectSuccess UnloadLaunchScene Bootstrap");
}

// Nothing listens on the port: the first attempt and ten reconnections, each a second of game
// time after the failure before it, then the maintenance panel, whose button quits.
class RefusedConnectionTest : public GameLauncherTest {
  std::string MainScript() const override {
    return R"(return { Startup = function() Halvern.NetworkManager.Instance:Connect("127.0.0.1", 1) end,
                       Bootstrap = function() end, Quit = function() end })";
  }
};

TEST_F(RefusedConnectionTest, ARefusingGameServerEndsAtTheMaintenancePanel) {
  engine::ConsoleCapture console;
  LoadLaunchScene();
  ASSERT_TRUE(RunUntil([&] { return Count("ConnectFail") == 11; }, 1000));
  for (int i = 0; i < 30; ++i) engine::App::Frame(0.1f);
  EXPECT_EQ(Count("ConnectFail"), 11u);
  EXPECT_EQ(console.Count(" Tips retrying"), 10u);
  std::vector<float> failures;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (steps_[i] == "ConnectFail") failures.push_back(stepTimes_[i]);
  }
  for (std::size_t i = 1; i < failures.size(); ++i) EXPECT_GE(failures[i] - failures[i - 1], 0.999f) << i;
  GameLauncher* launcher = Launcher();
  ASSERT_NE(launcher, nullptr);
  ASSERT_TRUE(launcher->Maintenance);
  EXPECT_TRUE(launcher->Maintenance->ActiveFlag());
  EXPECT_FALSE(Tracked("Bootstrap"));
  launcher->MaintenanceConfirm->Click();
  EXPECT_TRUE(engine::App::IsQuitRequested());
}

// The version service over HTTPS: what it answers decides whether the boot stops at the
// forced-update panel.
TEST_F(GameLauncherTest, TheVersionReplyForcesAnUpdateOnlyWithAnHttpsAddressInAJsonObject) {
  struct Case {
    const char* reply;
    bool forced;
    const char* logged;  // an error line it leaves, or empty
  };
  // Each case loads the launch scene again; the forced update, which quits, comes last.
  const std::vector<Case> cases{
      {R"({"latest": "1.0"})", false, ""},
      {R"({"updateUrl": "http://store.example/app"})", false, "is not an https address"},
      {R"({"updateUrl": ""})", false, "is not an https address"},
      {R"(["updateUrl", "https://store.example/app"])", false, "the version reply is not a JSON object"},
      {"<html>oops</html>", false, "the version reply"},
      {R"({"updateUrl": "https://store.example/app"})", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    devserver::ContentOptions options;
    options.folder = bundle_.Path();
    options.certDir = persistent_.Path() / "tls";
    options.versionReply = c.reply;
    devserver::ContentServer server(options);
    server.Start();
    core::Settings::Global().Set("ca_file", server.CaFile().string());
    PackageConfig::ApiURL = server.BaseUrl();
    steps_.clear();
    std::string opened;
    engine::App::SetWebAddressHandler([&opened](const std::string& url) { opened = url; });
    engine::ConsoleCapture console;
    LoadLaunchScene();
    ASSERT_TRUE(RunUntil([&] { return Tracked("SetupLuaLoader") || (Launcher() && Launcher()->ForcedUpdate()); }))
        << Lines(console);
    const std::vector<devserver::ContentRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/check_version.php");
    EXPECT_EQ(requests[0].form, (std::vector<std::pair<std::string, std::string>>{
                                    {"appVersion", PackageConfig::AppVersion}, {"platform", engine::App::PlatformName()}}));
    GameLauncher* launcher = Launcher();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->ForcedUpdate(), c.forced);
    EXPECT_EQ(launcher->ForceUpdatePanel->ActiveFlag(), c.forced);
    if (*c.logged != '\0') {
      EXPECT_EQ(console.Count(c.logged), 1u);
    }
    if (c.forced) {
      for (int i = 0; i < 5; ++i) engine::App::Frame(0.1f);
      EXPECT_FALSE(Tracked("SetupLuaLoader"));
      launcher->ForceUpdateButton->Click();
      EXPECT_EQ(opened, "https://store.example/app");
      EXPECT_TRUE(engine::App::IsQuitRequested());
    }
    server.Stop();
  }
}

TEST_F(GameLauncherTest, AVersionServiceAnswering500ShowsTheTipEachTryAndTheBootGoesOn) {
  devserver::ContentOptions options;
  options.folder = bundle_.Path();
  options.certDir = persistent_.Path() / "tls";
  options.statuses = {{"/check_version.php", 500}};
  devserver::ContentServer server(options);
  server.Start();
  core::Settings::Global().Set("ca_file", server.CaFile().string());
  PackageConfig::ApiURL = server.BaseUrl();
  engine::ConsoleCapture console;
  LoadLaunchScene();
  ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); }));
  EXPECT_EQ(server.RequestCount("/check_version.php"), PackageConfig::DownloadRetriesMax);
  EXPECT_EQ(console.Count(" Tips version check failed"), 5u);
  server.Stop();
}

// The service address must be https: the form is never sent over a plain connection.
TEST_F(GameLauncherTest, APlainVersionServiceAddressIsNotAsked) {
  PackageConfig::ApiURL = "http://127.0.0.1:1";
  engine::ConsoleCapture console;
  LoadLaunchScene();
  ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); }));
  EXPECT_EQ(console.Count("the version service address is not an https address"), 1u);
  EXPECT_EQ(console.Count("version check failed"), 0u);
}

// Package mode: the packages are copied to the persistent folder, the update runs (the bundle
// names no content server, so it fails with its tip and the boot goes on) and the script comes
// from the packages.
class PackageModeTest : public GameLauncherTest {
 protected:
  PackageModeTest() { reads_ = client::PackageReads::kExtracted; }

  std::filesystem::path PersistentPackage(const std::string& logicalPath) const {
    return persistent_.Path() / PackageConfig::PackagePath / Halvern::PackageLoader::ResolvePackage(logicalPath);
  }
};

TEST_F(PackageModeTest, ExtractsUpdatesAndReadsTheScriptFromThePackages) {
  engine::ConsoleCapture console;
  bool languageCopiedFirst = false;
  GameLauncher::OnLaunchStep.Add([&](const std::string& step) {
    if (step == "CheckAppVersion") {
      languageCopiedFirst = std::filesystem::exists(PersistentPackage("Locales/en.json")) &&
                            Halvern::Localization::Get("RetryConnect") == "retrying";
    }
  });
  LoadLaunchScene();
  ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); })) << Lines(console);
  std::vector<std::string> boot = steps_;
  boot.erase(std::find(boot.begin(), boot.end(), "LoadMainSceneFinish"));
  EXPECT_EQ(boot, (std::vector<std::string>{"StartLaunch", "LoadMainScene", "SetupLocalization", "CheckAppVersion",
                                            "ExtractPackage", "UpdatePackage", "SetupLuaLoader", "Startup"}));
  EXPECT_TRUE(languageCopiedFirst);
  EXPECT_TRUE(std::filesystem::exists(PersistentPackage("Lua/main.lua")));
  EXPECT_TRUE(Launcher()->UpdateFailed());
  EXPECT_EQ(console.Count(" Tips update failed"), 1u);
  // The package steps drive the version label and the progress bar.
  EXPECT_EQ(Launcher()->Version->GetComponent<engine::Text>()->text, "v" + PackageConfig::AppVersion + " c1.2.3");
  EXPECT_GT(Launcher()->ProgressBar->Value(), 0.0f);
  EXPECT_EQ(console.Count("packaged script Startup"), 1u);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Startup"}));
}

// A device that already holds newer content than the bundle keeps it: the language package is
// not copied over it, the extraction keeps it, and the language read is the newer one.
TEST_F(PackageModeTest, ADeviceWithUpdatedContentKeepsItsLanguagePackage) {
  clienttest::TempDir update;
  const std::string newer = R"({"CheckVersionFail": "x", "RetryConnect": "retrying, updated", "ConnectSuccess": "x",
    "UpdatePackageFail": "x", "LaunchVersion": "v{0} c{1}"})";
  clienttest::BuildBundle(update.Path(), {{"Locales/en.json", newer}, {"Lua/main.lua", Packaged(kMainScript)}}, "1.2.4");
  std::filesystem::copy(update.Path() / PackageConfig::PackagePath, persistent_.Path() / PackageConfig::PackagePath,
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(update.Path() / PackageConfig::PackageManifest,
                             persistent_.Path() / PackageConfig::PackageManifest);
  const std::string updatedBytes = core::ReadFileText(PersistentPackage("Locales/en.json"));
  ASSERT_TRUE(updatedBytes != core::ReadFileText(bundle_.Path() / PackageConfig::PackagePath /
                                                Halvern::PackageLoader::ResolvePackage("Locales/en.json")));

  std::string firstRead;
  GameLauncher::OnLaunchStep.Add([&](const std::string& step) {
    if (step == "CheckAppVersion") firstRead = Halvern::Localization::Get("RetryConnect").value_or("none");
  });
  engine::ConsoleCapture console;
  LoadLaunchScene();
  ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); })) << Lines(console);
  EXPECT_EQ(firstRead, "retrying, updated");
  EXPECT_EQ(Halvern::Localization::Get("RetryConnect"), "retrying, updated");
  EXPECT_TRUE(core::ReadFileText(PersistentPackage("Locales/en.json")) == updatedBytes)
      << "the bundle's copy replaced the device's";
  EXPECT_EQ(console.Count("package verify failed"), 0u);
}

// Each restart: the main script's Quit while everything is still up, then the swipe listener,
// the routines, the network front, the per-frame hub, the VM and the packages; then a new
// launcher launches by itself. The handlers are installed once, so each restart quits once.
TEST_F(GameLauncherTest, RestartCleansUpInOrderAndTheNewLauncherLaunchesByItself) {
  LoadLaunchScene();
  ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); }));
  Halvern::NetworkManager::Instance()->OnConnected.Raise(true);
  ASSERT_TRUE(RunUntil([&] { return Tracked("Bootstrap"); }));

  struct Seen {
    std::size_t swipes, hub;
    bool routine;
  };
  std::vector<Seen> atQuit;
  bool routineRan = false;
  const auto prepare = [&] {
    Halvern::FingerSwipeListener::Instance()->Callback.Add([](int, int) {});
    Halvern::UpdateManager::Instance()->OnUpdate.Add([] {});
    Halvern::RoutineRunner::Instance()->StartRoutine([](bool& ran) -> engine::Routine {
      co_await engine::WaitSeconds(1000);
      ran = true;
    }(routineRan));
  };
  GameLauncher::OnMainScriptCalled.Add([&](const std::string& function, const std::string&) {
    if (function != "Quit") return;
    atQuit.push_back({Halvern::FingerSwipeListener::Instance()->Callback.Count(),
                      Halvern::UpdateManager::Instance()->OnUpdate.Count(), true});
  });
  for (int restart = 1; restart <= 2; ++restart) {
    SCOPED_TRACE(restart);
    prepare();
    Halvern::LuaManager::Instance()->LuaEnv().DoString("marker = 1");
    steps_.clear();
    Halvern::GameApp::Instance()->Restart();
    ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); }));
    EXPECT_EQ(steps_.front(), "StartLaunch");
    ASSERT_EQ(atQuit.size(), static_cast<std::size_t>(restart));
    EXPECT_GE(atQuit.back().swipes, 1u);
    EXPECT_GE(atQuit.back().hub, 1u);
    EXPECT_EQ(Halvern::FingerSwipeListener::Instance()->Callback.Count(), 0u);
    EXPECT_TRUE(Halvern::LuaManager::Instance()->LuaEnv().DoString("return marker").at(0).IsNil());
    Halvern::NetworkManager::Instance()->OnConnected.Raise(true);
    ASSERT_TRUE(RunUntil([&] { return Tracked("Bootstrap"); }));
  }
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "Quit"), 2);
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "Bootstrap"), 3);
  EXPECT_FALSE(routineRan);
}

// A Quit that raises is logged; the rest of the clean-up runs and the launch scene comes back.
class FailingQuitTest : public GameLauncherTest {
  std::string MainScript() const override {
    return R"(return { Startup = function() end, Bootstrap = function() end, Quit = function() error("stuck") end })";
  }
};

TEST_F(FailingQuitTest, AFailingQuitDoesNotStopTheRestart) {
  LoadLaunchScene();
  ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); }));
  Halvern::NetworkManager::Instance()->OnConnected.Raise(true);
  ASSERT_TRUE(RunUntil([&] { return Tracked("Bootstrap"); }));
  Halvern::UpdateManager::Instance()->OnUpdate.Add([] {});
  engine::ConsoleCapture console;
  steps_.clear();
  Halvern::GameApp::Instance()->Restart();
  ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); }));
  EXPECT_EQ(console.Count("main.Quit failed: "), 1u);
  EXPECT_FALSE(Halvern::GameApp::Instance()->IsRestarting());
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "Quit failed"), 1);
}

// In a global channel the analytics component starts the first launch once its collector is
// chosen, and every launch step goes out as an analytics event; in the others the launcher
// starts by itself and no analytics controller exists.
class GlobalChannelTest : public GameLauncherTest {
 protected:
  GlobalChannelTest() { channel_ = Halvern::ChannelType::Gl_Ios_KR; }
};

TEST_F(GlobalChannelTest, TheAnalyticsStartLaunchesAndReceivesTheSteps) {
  LoadLaunchScene();
  ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); }));
  ASSERT_NE(Halvern::IronHandle::mInstance, nullptr);
  ASSERT_NE(Halvern::IronSdkController::mInstance, nullptr);
  const std::string events = core::ReadFileText(persistent_.Path() / "analytics.jsonl");
  std::size_t sent = 0;
  for (std::size_t at = 0; (at = events.find("gt_launch_step", at)) != std::string::npos; ++at) ++sent;
  EXPECT_EQ(sent, steps_.size());
  EXPECT_NE(events.find("SetupLuaLoader"), std::string::npos);
}

TEST_F(GameLauncherTest, OutsideTheGlobalChannelsTheLauncherStartsByItselfWithoutAnalytics) {
  for (const auto channel : {Halvern::ChannelType::NORMAL, Halvern::ChannelType::Android_MB,
                             Halvern::ChannelType::Android_KR, Halvern::ChannelType::Ios_KR}) {
    Halvern::Setting::Channeltype = channel;
    steps_.clear();
    LoadLaunchScene();
    ASSERT_TRUE(RunUntil([&] { return Tracked("Startup"); })) << static_cast<int>(channel);
    EXPECT_EQ(Halvern::IronSdkController::mInstance, nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(persistent_.Path() / "analytics.jsonl"));
}

}  // namespace
