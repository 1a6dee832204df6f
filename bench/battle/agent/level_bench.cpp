// A demo level simulated headless as fast as possible: the content's Lua player through the
// battle agent, next to the same battle (the same towers on the same cells, the same wave, the
// same steps) driven from native code through the same agent. The difference is the time the
// player's Lua costs. Counters: battle steps per second, the ratio to real time (steps of 0.1 s
// simulated per second of wall time), and steps per level (equal in both, or the run fails).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/agent/battle_agent.h"
#include "battle/agent/bindings.h"
#include "battle/base/battle_event.h"
#include "battle/base/rainbow.h"
#include "battle/battle.h"
#include "battle/map.h"
#include "core/files.h"
#include "package/package_builder.h"
#include "package/package_loader.h"
#include "package/package_sources.h"
#include "package_fixtures.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/binding.h"
#include "platform/lua/script_table.h"
#include "table/config.h"
#include "temp_dir.h"

namespace {

constexpr std::int32_t kLevel = 1;
constexpr std::uint32_t kSeed = 1;

// The demo tables and skill configurations as the process's registry, loaded once.
void LoadDemoContent() {
  static const bool loaded = [] {
    // Kept for the run: the skill configurations are read through the store later.
    static testsupport::SaltScope salt(testsupport::kTestSalt);
    static testsupport::TempDir dir;
    Halvern::PackageSources sources;
    sources.AddBytes("Config.bin", core::ReadFileBytes(RM_DEMO_CONFIG_BIN));
    for (const auto& entry : std::filesystem::directory_iterator(std::string(RM_SOURCE_DIR) + "/content/Skills")) {
      sources.AddBytes(entry.path().filename().string(), core::ReadFileBytes(entry.path()));
    }
    Halvern::PackageBuilder::Build(sources, dir.Path(), {"1.0.0", "1.0.0", ""});
    Halvern::PackageLoader::PackageManifest = nullptr;
    Halvern::PackageLoader::SetPackageRoot((dir / "Packages").string());
    return Config::Instance() != nullptr;
  }();
  if (!loaded) throw std::runtime_error("the demo tables did not load");
}

// A Lua VM with the player loaded as the global `player`, recording its builds.
struct LuaPlayer {
  LuaPlayer() {
    engine::lua::Registry::Global().Use("battle/agent", RegisterBattleAgentBindings);
    vm = std::make_unique<engine::lua::Vm>();
    vm->DoString("player = assert(loadfile('" + std::string(RM_SOURCE_DIR) + "/content/Lua/Shared/battle_player.lua'))()");
    vm->DoString(R"(
      function play(level, seed)
        builds = {}
        local r = player.PlayLevel({ level = level, seed = seed, onEvent = function(e)
          local address = e:match("^build %d+ at (%-?%d+)$")
          if address then builds[#builds + 1] = tonumber(address) end
        end })
        return r.steps
      end)");
  }
  std::int64_t Play() { return vm->Globals().Get<engine::lua::ScriptFunction>("play").Invoke<std::int64_t>(kLevel, kSeed); }
  std::vector<std::int64_t> Builds() {
    return vm->Globals().Get<engine::lua::ScriptTable>("builds").ToVector<std::int64_t>();
  }
  std::unique_ptr<engine::lua::Vm> vm;
};

// The same level driven natively: the towers the player built, on its cells, then wave 1, then
// steps until the game is over.
class NoScript : public BattleScriptTable {
 public:
  std::function<void(const std::string&)> TextFunction(const std::string&) const override { return nullptr; }
  std::function<void(std::int32_t)> IntFunction(const std::string&) const override { return nullptr; }
  std::function<void()> PlainFunction(const std::string&) const override { return nullptr; }
  void Dispose() override {}
};

std::int64_t PlayNative(const std::vector<std::int64_t>& builds) {
  engine::SceneObject* object = engine::SceneObject::Create("BattleAgent");
  engine::SceneObject::Create("Pool", object);
  auto* agent = object->AddComponent<BattleAgent>();
  BattleInfo info;
  info.mapId = kLevel;
  info.rainbow = std::make_shared<Rainbow>();
  info.towerKindLevels = core::List<std::int32_t>{0, 0, 0, 0};
  info.seed = kSeed;
  agent->CreateBattle(std::make_shared<NoScript>(), info);
  agent->battleUpdate->SetEnabled(false);
  Battle& battle = *agent->battle;
  battle.map->GenNewPath();
  bool over = false;
  battle.battleEvent->GameOverEvent.Add([&over](bool) { over = true; });
  const std::int32_t types[] = {1101, 1201, 1301};
  core::Dictionary<std::int32_t, bool> plan;
  for (std::size_t i = 0; i < builds.size(); ++i) {
    const auto address = static_cast<std::int32_t>(builds[i]);
    plan.Set(address, true);
    agent->EditMoveTower(plan);
    agent->BuildTower(static_cast<std::int32_t>(i) + 1, types[i % 3], engine::SceneObject::Create("Tower"), address);
  }
  agent->SpawnWave(kLevel, 1);
  std::int64_t steps = 0;
  while (!over && steps < 3000) {
    battle.Update();
    ++steps;
  }
  engine::Destroy(object);
  return steps;
}

void Report(benchmark::State& state, std::int64_t steps) {
  const auto total = static_cast<double>(steps) * static_cast<double>(state.iterations());
  state.counters["steps/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(total * 0.1, benchmark::Counter::kIsRate);
  state.counters["steps/level"] = static_cast<double>(steps);
}

void BM_LevelThroughLuaPlayer(benchmark::State& state) {
  engine::App::Reset();
  LoadDemoContent();
  engine::ConsoleCapture quiet;
  LuaPlayer player;
  std::int64_t steps = 0;
  for (auto _ : state) {
    steps = player.Play();
    state.PauseTiming();
    engine::App::Frame(0);
    quiet.Clear();
    state.ResumeTiming();
  }
  Report(state, steps);
}
BENCHMARK(BM_LevelThroughLuaPlayer)->Unit(benchmark::kMillisecond);

void BM_LevelNativeSameCommands(benchmark::State& state) {
  engine::App::Reset();
  LoadDemoContent();
  engine::ConsoleCapture quiet;
  std::vector<std::int64_t> builds;
  std::int64_t expected = 0;
  {
    LuaPlayer player;
    expected = player.Play();
    builds = player.Builds();
  }
  engine::App::Frame(0);
  std::int64_t steps = 0;
  for (auto _ : state) {
    steps = PlayNative(builds);
    state.PauseTiming();
    engine::App::Frame(0);
    quiet.Clear();
    state.ResumeTiming();
  }
  if (steps != expected) state.SkipWithError("the native battle differs from the player's");
  Report(state, steps);
}
BENCHMARK(BM_LevelNativeSameCommands)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
