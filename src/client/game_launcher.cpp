/*
 * Takes one launch from the launch scene to the main script's Bootstrap. Launch starts two things
 * that run side by side: loading the main scene, and the Boot routine, which readies language,
 * packages and script loader and calls Startup. Bootstrap needs both the loaded scene and a
 * connection; loadMainSceneFinish_ and waitForBootstrap_ remember which came first, and the second
 * arrival starts it. A forced update ends Boot before Startup is called. Bootstrap unloads the
 * launch scene, and with it this object, so its last steps work on copies.
 */
#include "client/game_launcher.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/log.h"
#include "app/run_once.h"
#include "client/launch_analytics.h"
#include "client/launch_handlers.h"
#include "client/version_reply.h"
#include "locale/localization.h"
#include "network/network_manager.h"
#include "package/package_config.h"
#include "package/package_extractor.h"
#include "package/package_loader.h"
#include "package/package_manifest.h"
#include "package/package_notify.h"
#include "package/package_texts.h"
#include "package/package_updater.h"
#include "platform/engine/app.h"
#include "platform/engine/device_settings.h"
#include "platform/engine/font.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/web/web_request.h"
#include "script/lua_manager.h"
#include "script/lua_pak_loader.h"
#include "script/lua_raw_loader.h"

namespace Halvern {
namespace {

// A free function, since the last step is tracked when the launcher may be gone. For the step
// Startup the event text is {"launch_step":"Startup"}.
void Track(const std::string& step) {
  const std::string para = nlohmann::json{{"launch_step", step}}.dump();
  SendLaunchEvent(GameLauncher::kLaunchEvent, para);
  Log::Info("TrackLaunch", para);
  GameLauncher::OnLaunchStep.Raise(step);
}

// A key without a text is shown as the key itself.
std::string Text(const std::string& key) { return Localization::Get(key).value_or(key); }

bool PackageCopied(const std::string& package) {
  std::error_code ec;
  // The error_code overload reports failure without throwing; a path that cannot be examined
  // counts as not copied.
  return std::filesystem::exists(std::filesystem::path(PackageLoader::PackageRoot()) / package, ec);
}

// Before the extraction no manifest is in force and packages would open unchecked: the language
// is read checked against the manifest that describes the packages on the device (the
// persistent one, when it is for this application), else the bundle's.
void UseManifestOnDevice() {
  if (PackageLoader::PackageManifest) return;
  const std::filesystem::path persistent =
      std::filesystem::path(engine::Paths::PersistentFolder()) / PackageConfig::PackageManifest;
  const std::filesystem::path bundle = std::filesystem::path(engine::Paths::BuiltInFolder()) / PackageConfig::PackageManifest;
  for (const auto& file : {persistent, bundle}) {
    if (file == persistent && !PackageConfig::EnablePackageMode) continue;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    try {
      auto manifest = PackageManifest::Load(file);
      // A manifest for another application version is passed over, as is one that fails to load.
      // When neither file fits, no manifest is set.
      if (manifest->AppVersion != PackageConfig::AppVersion) continue;
      PackageLoader::PackageManifest = std::move(manifest);
      return;
    } catch (const std::exception& e) {
      Log::Warn("GameLauncher: manifest", file.string(), "unusable:", e.what());
    }
  }
}

}  // namespace

void GameLauncher::OnCreate() {
  if (MaintenanceConfirm) {
    MaintenanceConfirm->onClick.Add([] {
      if (GameApp* app = GameApp::Instance()) app->Quit();
    });
  }
  // The package steps show their texts in the current language.
  PackageTexts::Lookup = [](std::string_view key) { return Localization::Get(key); };
}

// Launching waits for the first enabling: the scene's objects are built inactive and only
// active objects run routines.
void GameLauncher::OnEnabled() {
  // The ids are kept because OnDisabled must take these handlers off again: they hold a bare this.
  versionHandler_ = PackageNotify::OnVersionChanged.Add([this](const std::string& v) { ChangeVersion(v); });
  tipsHandler_ = PackageNotify::OnTipsChanged.Add([this](const std::string& t, bool e) { ChangeTips(t, e); });
  progressHandler_ = PackageNotify::OnProgressChanged.Add([this](std::int32_t p) { ChangeProgress(p); });
  // A launch runs now if it was asked for earlier, if onceFlag is set, or if analytics does not
  // start the game itself; otherwise it waits for a call to Launch. launched_ keeps a second
  // enabling from launching again.
  if (!launched_ && (launchRequested_ || onceFlag || !AnalyticsLaunchesGame())) Launch();
}

void GameLauncher::OnDisabled() {
  PackageNotify::OnVersionChanged.Remove(versionHandler_);
  PackageNotify::OnTipsChanged.Remove(tipsHandler_);
  PackageNotify::OnProgressChanged.Remove(progressHandler_);
}

// The connection handler holds a bare this too, so it must not outlive the launcher.
void GameLauncher::OnDestroyed() { StopListeningToConnection(); }

void GameLauncher::Launch() {
  if (launched_) return;
  // Asked while the launch scene is still being built: launch once this object is active.
  std::string why;
  // launched_ stays false here, so that OnEnabled can make good the remembered request.
  if (!CanStartRoutines(why)) {
    launchRequested_ = true;
    return;
  }
  launched_ = true;
  TrackLaunch("StartLaunch");
  for (const SystemLanguage language : SupportLanguageList) Localization::AddSupportedLanguage(language);

  engine::DeviceSettings& device = engine::DeviceSettings::Current();
  device.runInBackground = true;
  device.multiTouch = false;
  device.screenMaySleep = false;

  TrackLaunch("LoadMainScene");
  const auto load = engine::SceneManager::LoadScene(MainScene, engine::SceneLoad::Add, kMainSceneLoadPriority);
  // Holds an engine reference and looks it up when the load completes, because the launcher may
  // have been destroyed by then.
  load->OnCompleted([self = engine::Ref<GameLauncher>(this)](engine::PendingOperation& done) {
    if (GameLauncher* launcher = self.Get()) launcher->OnMainSceneLoaded(done);
  });
  StartRoutine(Boot());
}

void GameLauncher::TrackLaunch(const std::string& step) { Track(step); }

void GameLauncher::ChangeVersion(const std::string& version) {
  if (Version) Version->SetArgs(std::vector<std::string>{PackageConfig::AppVersion, version});
}

// Error tips are written like the others; the flag only reaches the log.
void GameLauncher::ChangeTips(const std::string& tips, bool /*error*/) {
  Log::Info("Tips", tips);
  if (Tips) Tips->text = tips;
}

void GameLauncher::ChangeProgress(std::int32_t progress) {
  if (ProgressBar) ProgressBar->SetValue(static_cast<float>(progress));
}

void GameLauncher::ShowTips(const std::string& key, bool error) { ChangeTips(Text(key), error); }

void GameLauncher::OnMainSceneLoaded(engine::PendingOperation& load) {
  if (!load.Succeeded()) {
    Log::Error("Load Main Scene Failed:", load.Error());
    return;
  }
  TrackLaunch("LoadMainSceneFinish");
  // Whichever comes second, scene or connection, starts the bootstrap; OnConnected makes the same
  // test the other way round.
  if (waitForBootstrap_) {
    Bootstrap();
  } else {
    loadMainSceneFinish_ = true;
  }
}

engine::Routine GameLauncher::Boot() {
  TrackLaunch("SetupLocalization");
  const SystemLanguage language = Localization::PrefferedLanguage();
  if (PackageConfig::EnablePackageMode) {
    const std::string package = PackageLoader::ResolvePackage(Localization::LocalizeFile(language));
    // The language package must be on the device before SetLanguage reads it, so it is extracted
    // ahead of the rest, and only if it is not there yet.
    if (!PackageCopied(package)) co_await PackageExtractor::ExtractFile(package, true);
  }
  UseManifestOnDevice();
  Localization::SetLanguage(language);
  co_await engine::WaitFrame();

  TrackLaunch("CheckAppVersion");
  bool forced = false;
  co_await CheckAppVersion(forced);
  if (forced) co_return;

  if (PackageConfig::EnablePackageMode) {
    TrackLaunch("ExtractPackage");
    co_await PackageExtractor::ExtractPackage();
    TrackLaunch("UpdatePackage");
    bool updated = false;
    // The callback writes to a local of this coroutine, which stays alive while it waits. A failed
    // update is noted and shown, but the boot goes on with the packages at hand.
    co_await PackageUpdater::UpdatePackage([&updated](bool success) { updated = success; });
    updateFailed_ = !updated;
    if (!updated) ShowTips("UpdatePackageFail", true);
  }

  // Archives opened before the update may be stale; the language is read again from the
  // packages now in force.
  PackageLoader::Reset();
  Localization::Reload();
  TrackLaunch("SetupLuaLoader");
  std::shared_ptr<LuaLoader> loader;
  if (PackageConfig::EnablePackageMode) {
    auto packages = std::make_shared<LuaPakLoader>();
    for (const std::string& path : PackageConfig::SearchPathList) packages->AddSearchPath(path);
    loader = std::move(packages);
  } else {
    auto files = std::make_shared<LuaRawLoader>();
    for (const std::string& path : PackageConfig::SearchPathList) {
      files->AddSearchPath((std::filesystem::path(engine::Paths::BundleFolder()) / path).string());
    }
    loader = std::move(files);
  }

  network_ = NetworkManager::Instance();
  if (!network_) throw std::runtime_error("GameLauncher: the network front is gone");
  network_->Reset();
  // Subscribed before Startup runs, so the result of a connection the script opens is not missed.
  connectedHandler_ = network_->OnConnected.Add([this](bool success) { OnConnected(success); });
  TrackLaunch("Startup");
  LuaManager* scripts = LuaManager::Instance();
  if (scripts == nullptr) throw std::runtime_error("GameLauncher: the script host is gone");
  scripts->AddLoader(std::move(loader));
  CallMainScriptFunction(Script, "Startup");
}

engine::Routine GameLauncher::CheckAppVersion(bool& forced) {
  // The early returns leave this false, so a skipped or failed check does not stop the boot; only
  // a reply with an update address does.
  forced = false;
  const engine::WebForm form{{"appVersion", PackageConfig::AppVersion}, {"platform", engine::App::PlatformName()}};
  const std::string url = PackageConfig::ApiURL + kVersionCheckPath;
  Log::Info("CheckAppVersion", url);
  if (PackageConfig::ApiURL.empty()) {
    Log::Info("CheckAppVersion: no version service configured");
    co_return;
  }
  // The form goes to the service only over a verified connection.
  if (!IsHttpsAddress(PackageConfig::ApiURL)) {
    Log::Error("CheckAppVersion: the version service address is not an https address; no version check");
    co_return;
  }
  std::string text;
  // Each failure, the last included, is followed by a one-second pause: with a limit of 3, three
  // failed requests cost three pauses on top of their own time. A limit of 0 sends nothing and
  // leaves text empty.
  for (std::int32_t attempt = 0; attempt < PackageConfig::DownloadRetriesMax; ++attempt) {
    const auto request = engine::WebRequest::PostForm(url, form, kVersionCheckTimeoutSeconds);
    co_await engine::WaitFor(request);
    if (request->Outcome() == engine::WebOutcome::Ok) {
      text = request->Text();
      break;
    }
    Log::Warn("CheckAppVersion failed:", request->Error());
    ShowTips("CheckVersionFail", true);
    co_await engine::WaitSeconds(1.0f);
  }
  if (text.empty()) co_return;

  Log::Info("CheckAppVersion:", text);
  const VersionReply reply = ParseVersionReply(text);
  if (!reply.problem.empty()) Log::Error("CheckAppVersion:", reply.problem);
  if (!reply.updateUrl) co_return;

  forcedUpdate_ = true;
  forced = true;
  if (ForceUpdatePanel) ForceUpdatePanel->SetActive(true);
  if (ForceUpdateButton) {
    // The address is copied because reply ends with this routine, and the click may come later.
    ForceUpdateButton->onClick.Add([address = *reply.updateUrl] {
      engine::App::OpenWebAddress(address);
      if (GameApp* app = GameApp::Instance()) app->Quit();
    });
  }
}

void GameLauncher::OnConnected(bool success) {
  if (!success) {
    TrackLaunch("ConnectFail");
    // Compared before counting up: with ReconnectMax at 3, failures one to three each start a
    // retry and the fourth shows the maintenance panel.
    const bool retry = reconnectCount_ < ReconnectMax;
    ++reconnectCount_;
    if (retry) {
      StartRoutine(ReconnectLater());
    } else if (Maintenance) {
      Maintenance->SetActive(true);
    }
    return;
  }
  ShowTips("ConnectSuccess", false);
  TrackLaunch("ConnectSuccess");
  if (loadMainSceneFinish_) {
    Bootstrap();
  } else {
    waitForBootstrap_ = true;
  }
}

engine::Routine GameLauncher::ReconnectLater() {
  co_await engine::WaitSeconds(1.0f);
  ShowTips("RetryConnect", false);
  if (network_) network_->Reconnect();
}

void GameLauncher::StopListeningToConnection() {
  // 0 stands for no subscription, so a second call does nothing.
  if (connectedHandler_ == 0) return;
  if (NetworkManager* network = network_.Get()) network->OnConnected.Remove(connectedHandler_);
  connectedHandler_ = 0;
}

// Unloading the launch scene destroys this launcher, so what follows the unload keeps copies
// of what it needs.
void GameLauncher::Bootstrap() {
  // A connection that comes up again while the launcher still exists leads here once more; the
  // unload must not start twice.
  if (bootstrapStarted_) return;
  bootstrapStarted_ = true;
  TrackLaunch("UnloadLaunchScene");
  const auto unload = engine::SceneManager::UnloadScene(kLaunchSceneName);
  unload->OnCompleted([script = Script, network = network_, handler = connectedHandler_](engine::PendingOperation& done) {
    if (!done.Succeeded()) Log::Error("Unload Launch Scene Failed:", done.Error());
    Track("Bootstrap");
    // If the unload failed, the launcher may still exist and listen, so the handler is taken off
    // here as well.
    if (NetworkManager* front = network.Get()) front->OnConnected.Remove(handler);
    // Tied to onceFlag rather than to the launch, so later launches do not install the process
    // handlers again.
    RunOnce::Invoke(onceFlag, [&script] { InstallProcessHandlers(script); });
    CallMainScriptFunction(script, "Bootstrap");
  });
}

}  // namespace Halvern
