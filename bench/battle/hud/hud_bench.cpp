// Frames of a busy battle interface: 500 life bars being hit (each every 30 frames, so all stay
// shown with their timers running) and 200 reward icons always in flight (each arrival starts
// the next), run for 1,000 frames of 16 ms per iteration; the counter is the time per frame.
// Next to it, two baselines: the engine's own frame over the same objects with a do-nothing
// component in place of each bar and the icons standing still (the floor the effects sit on),
// and the same timer and curve arithmetic over plain arrays with no engine at all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/routine_runner.h"
#include "battle/hud/blood_bar.h"
#include "battle/hud/res_fly.h"
#include "battle/pool/ez_pool.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/object_template.h"
#include "platform/engine/path_tween.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite_renderer.h"

namespace {

constexpr int kBars = 500;
constexpr int kIcons = 200;
constexpr int kFrames = 1000;
constexpr float kFrameSeconds = 0.016f;
constexpr int kHitEvery = 30;

class Idle final : public engine::Component {
  ENGINE_OBJECT_TYPE(Idle, engine::Component, "Bench.Idle")

 protected:
  void Update() override { benchmark::DoNotOptimize(this); }
};

// A bar object as monsters carry it: the bar with its green and red parts.
engine::SceneObject* BarObject(engine::SceneObject* root, bool withBar) {
  engine::SceneObject* object = engine::SceneObject::Create("Bar", root);
  engine::SceneObject* green = engine::SceneObject::Create("Green", object);
  engine::SceneObject* red = engine::SceneObject::Create("Red", object);
  if (!withBar) {
    object->AddComponent<Idle>();
    return object;
  }
  auto* bar = object->AddComponent<BloodBar>();
  bar->mBloodgreen = green;
  bar->mBloodred = red;
  bar->Init(false);
  return object;
}

void SetUpPools() {
  static bool done = false;
  if (done) return;
  done = true;
  EzPool::Create();
  for (const char* name : {"gold1", "gold2", "gold3"}) {
    auto icon = std::make_shared<engine::ObjectTemplate>(name, [name](engine::SceneObject& root) {
      root.AddComponent<engine::SpriteRenderer>()->sprite = name;
      engine::SceneObject::Create("Glow", &root)->AddComponent<engine::SpriteRenderer>()->sprite = "glow";
    });
    EzPool::AddPool(std::make_shared<PoolInfo>(name, icon, kIcons, false));
  }
}

void Fly(engine::SceneObject* root, int index) {
  const float lane = static_cast<float>(index % 20);
  ResFly::BattleFly(static_cast<int>(ResFly::ItemId::Gold), 1, {lane, 0, 0}, {lane, 0, 12}, root,
                    [root, index] { Fly(root, index); });
}

void RecordFrames(benchmark::State& state) {
  // Seconds per frame (printed with an SI prefix: "us" is microseconds).
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HudFrames(benchmark::State& state) {
  engine::ConsoleCapture quiet;
  SetUpPools();
  engine::SceneObject* root = engine::SceneObject::Create("HudRoot");
  std::vector<BloodBar*> bars;
  for (int i = 0; i < kBars; ++i) bars.push_back(BarObject(root, true)->GetComponent<BloodBar>());
  for (int i = 0; i < kIcons; ++i) Fly(root, i);
  const core::BigInteger maximum(1000000);
  long frame = 0;
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f, ++frame) {
      for (int i = static_cast<int>(frame % kHitEvery); i < kBars; i += kHitEvery) {
        bars[static_cast<std::size_t>(i)]->UpdateBlood(core::BigInteger(1000000 - (frame % 900000) - 1), maximum);
      }
      engine::App::Frame(kFrameSeconds);
    }
  }
  RecordFrames(state);
  // What the last frame really carried: bars shown, and routines running (flights and moves).
  int shown = 0;
  for (const BloodBar* bar : bars) shown += bar->GetSceneObject()->ActiveFlag() ? 1 : 0;
  state.counters["bars_shown"] = shown;
  state.counters["routines"] = static_cast<double>(Halvern::RoutineRunner::Instance()->RunningRoutineCount());
  Halvern::RoutineRunner::Instance()->StopAllRoutines();
  engine::Destroy(root);
  engine::App::Frame(0);
}
BENCHMARK(BM_HudFrames)->Unit(benchmark::kMillisecond);

void BM_EngineFramesSameObjects(benchmark::State& state) {
  engine::ConsoleCapture quiet;
  SetUpPools();
  engine::SceneObject* root = engine::SceneObject::Create("IdleRoot");
  for (int i = 0; i < kBars; ++i) BarObject(root, false);
  std::vector<engine::SceneObject*> icons;
  for (int i = 0; i < kIcons; ++i) icons.push_back(EzPool::Spawn("gold1", root, {0, 0, 0}));
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) engine::App::Frame(kFrameSeconds);
  }
  RecordFrames(state);
  for (engine::SceneObject* icon : icons) EzPool::Despawn(icon);
  engine::Destroy(root);
  engine::App::Frame(0);
}
BENCHMARK(BM_EngineFramesSameObjects)->Unit(benchmark::kMillisecond);

// The bars' two timers and scales and the icons' curve positions, as plain numbers.
void BM_PlainArrays(benchmark::State& state) {
  struct Bar {
    float red = 0.5f, hidden = 3, green = 1, redScale = 1, before = 1;
    bool counting = false, shown = false;
  };
  std::vector<Bar> bars(kBars);
  std::vector<float> flown(kIcons, 0);
  const engine::CurvePath path = engine::CurvePath::Cubic({0, 0, 0}, {{{-2, 0, 0}, {0.3f, 0, 12}, {0, 0, 12}}});
  std::vector<engine::Vector3> positions(kIcons);
  long frame = 0;
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f, ++frame) {
      for (int i = static_cast<int>(frame % kHitEvery); i < kBars; i += kHitEvery) {
        Bar& bar = bars[static_cast<std::size_t>(i)];
        bar.shown = true;
        bar.green = bar.before = static_cast<float>(1000000 - (frame % 900000) - 1) / 1000000.0f;
        bar.red = 0.5f;
        bar.hidden = 3;
        bar.counting = true;
      }
      for (Bar& bar : bars) {
        if (bar.red > 0) bar.red -= kFrameSeconds;
        if (bar.counting && bar.red <= 0) {
          bar.redScale = bar.before;
          bar.counting = false;
        }
        if (bar.hidden > 0) bar.hidden -= kFrameSeconds;
        if (bar.shown && bar.hidden <= 0) bar.shown = false;
      }
      for (std::size_t i = 0; i < flown.size(); ++i) {
        flown[i] = std::fmod(flown[i] + kFrameSeconds, 1.0f);
        positions[i] = path.At(flown[i]);
      }
      benchmark::DoNotOptimize(positions.data());
      benchmark::DoNotOptimize(bars.data());
    }
  }
  RecordFrames(state);
}
BENCHMARK(BM_PlainArrays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
