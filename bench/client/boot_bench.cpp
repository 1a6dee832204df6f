// The launcher's boot to Bootstrap with local servers: the dev server's version and content
// service over HTTPS and its game server on loopback, a bundle of a language file and a main
// script whose Startup connects. Package mode is on; the first boot (with the extraction) runs
// before timing, so each timed boot is a restart: the clean-up, the launch scene, the language,
// the version check, the (current) content check, the script loader, Startup, the connection
// and Bootstrap. Frames run back to back; the boot's only deliberate waits are two single frames
// (the restart's and the language step's), so nothing of a second is waited on purpose.
//
// Baseline in the same run: the same network work with nothing around it — the version form
// post, the manifest request and a game-server connection through the network front, one after
// the other.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/game_app.h"
#include "client/bundle_setup.h"
#include "client/client_bindings.h"
#include "client/game_launcher.h"
#include "client/main_script.h"
#include "core/files.h"
#include "core/settings.h"
#include "devserver/dev_server.h"
#include "network/network_manager.h"
#include "package/package_builder.h"
#include "package/package_config.h"
#include "platform/engine/app.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/web/web_request.h"
#include "platform/lua/scene_file.h"
#include "script/lua_manager.h"
#include "services/setting.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Halvern::GameLauncher;

constexpr const char* kSalt = "BenchSaltLauncher001";
constexpr const char* kMain = R"(
return {
  Startup = function()
    local network = Halvern.NetworkManager.Instance
    network.LuaDispatch = function() end
    network:Connect(ClientLaunch.server.host, ClientLaunch.server.port)
  end,
  Bootstrap = function() end,
  Quit = function() end,
})";

// Frames back to back until done() or 10 s; false on the time-out.
bool RunUntil(const std::function<bool()>& done) {
  const auto limit = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() >= limit) return false;
    engine::App::Frame(1.0f / 60.0f);
  }
  return true;
}

// One process-wide set-up: the singletons a boot uses live until the process ends.
class Device {
 public:
  static Device& Get() {
    static Device device;
    return device;
  }

  bool Ready() const { return ready_; }
  const std::string& ContentBase() const { return contentBase_; }
  std::uint16_t GamePort() const { return server_.Port(); }

  // Restart to Bootstrap; false when it did not get there.
  bool Relaunch() {
    bootstraps_ = 0;
    Halvern::GameApp::Instance()->Restart();
    return RunUntil([this] { return bootstraps_ > 0; });
  }

 private:
  Device() : server_(Options()) {
    ::unsetenv("RAVELMOOR_HASH_SALT");
    core::Settings::Global().Set("hash_salt", kSalt);
    dir_ = fs::temp_directory_path() / ("rm-bench-boot-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "site");
    server_.Start();
    contentBase_ = server_.Content()->BaseUrl();

    Halvern::PackageSources sources;
    sources.AddBytes("Locales/en.json", core::ToBytes(R"({"ConnectSuccess": "Connected."})"));
    sources.AddBytes("Lua/main.lua", core::ToBytes(kMain));
    const fs::path bundle = dir_ / "bundle";
    Halvern::PackageBuilder::Build(sources, bundle, {Halvern::PackageConfig::AppVersion, "1.0.0", contentBase_});
    Halvern::PackageBuilder::Build(sources, dir_ / "site", {Halvern::PackageConfig::AppVersion, "1.0.0", contentBase_});
    core::WriteFileAtomic(bundle / "settings.json", std::string(R"({"hash_salt": ")") + kSalt + R"(", "api_url": ")" +
                                                        contentBase_ + R"(", "channel": "0"})");
    fs::copy(std::string(RM_SOURCE_DIR) + "/content/Scenes", bundle / "Scenes", fs::copy_options::recursive);

    client::SetupBundle(bundle.string(), (dir_ / "persistent").string());
    // After the bundle's settings replaced the process's: the dev server's authority is trusted.
    core::Settings::Global().Set("ca_file", server_.Content()->CaFile().string());
    Halvern::Setting::Channeltype = Halvern::ChannelType::NORMAL;
    client::RegisterClientBindings();
    engine::lua::SceneFile::RegisterBundleScenes();
    Halvern::GameApp::Instance()->LaunchSceneReference = GameLauncher::kLaunchSceneName;
    Halvern::LuaManager::Instance();
    GameLauncher::OnLaunchStep.Add([this](const std::string& step) {
      if (step == "Startup") client::SetClientLaunch(1, client::ServerAddress{asio::ip::make_address("127.0.0.1"), GamePort()});
      if (step == "Bootstrap") ++bootstraps_;
    });
    // The first boot extracts the packages; it is not timed.
    engine::SceneManager::LoadScene(GameLauncher::kLaunchSceneName);
    ready_ = RunUntil([this] { return bootstraps_ > 0; });
  }

  static devserver::DevServerOptions Options() {
    devserver::DevServerOptions options;
    options.ipv6 = false;
    options.maxSeconds = 600;
    devserver::ContentOptions content;
    content.folder = fs::temp_directory_path() / ("rm-bench-boot-" + std::to_string(::getpid())) / "site";
    content.certDir = content.folder.parent_path() / "tls";
    options.content = content;
    return options;
  }

  devserver::DevServer server_;
  fs::path dir_;
  std::string contentBase_;
  int bootstraps_ = 0;
  bool ready_ = false;
};

void BM_RestartToBootstrap(benchmark::State& state) {
  Device& device = Device::Get();
  if (!device.Ready()) return state.SkipWithError("the first boot did not reach Bootstrap");
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!device.Relaunch()) return state.SkipWithError("a boot did not reach Bootstrap within 10 s");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_RestartToBootstrap)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_BaselineRequestsAndConnection(benchmark::State& state) {
  Device& device = Device::Get();
  if (!device.Ready()) return state.SkipWithError("the first boot did not reach Bootstrap");
  Halvern::NetworkManager& network = *Halvern::NetworkManager::Instance();
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto version = engine::WebRequest::PostForm(device.ContentBase() + "/check_version.php",
                                                      {{"appVersion", "0"}, {"platform", "Linux"}}, 5);
    if (!RunUntil([&] { return version->IsDone(); })) return state.SkipWithError("no version answer");
    const auto manifest = engine::WebRequest::Get(device.ContentBase() + "/Packages.manifest", 5);
    if (!RunUntil([&] { return manifest->IsDone(); })) return state.SkipWithError("no manifest");
    network.Reset();
    Halvern::LuaManager::Instance()->LuaEnv().DoString("Halvern.NetworkManager.Instance.LuaDispatch = function() end");
    bool up = false;
    network.OnConnected.Add([&up](bool success) { up = up || success; });
    network.Connect("127.0.0.1", device.GamePort());
    if (!RunUntil([&] { return up; })) return state.SkipWithError("no connection");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  network.Reset();
}
BENCHMARK(BM_BaselineRequestsAndConnection)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
