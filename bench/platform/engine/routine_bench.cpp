// Cost of one frame that resumes N routines (each waiting one frame at a time), next to the
// plain baseline of calling N std::function callbacks, and to N component updates.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/engine/app.h"
#include "platform/engine/routine_host.h"
#include "platform/engine/scene_object.h"

namespace {

// Never returns: each resume adds one to the counter and suspends until the next frame. The
// counter must therefore outlive the routine.
engine::Routine EveryFrame(long* counter) {
  while (true) {
    ++*counter;
    co_await engine::WaitFrame();
  }
}

void BM_ResumeRoutinesPerFrame(benchmark::State& state) {
  engine::App::Reset();
  long counter = 0;
  {
    // The inner block destroys the host before the final Reset and while the counter its routines
    // point to still exists.
    engine::RoutineHost host;
    for (int i = 0; i < state.range(0); ++i) host.StartRoutine(EveryFrame(&counter));
    // One iteration is one frame, so items are frames times routines: 50 frames with 100 routines
    // count as 5000.
    for (auto _ : state) engine::App::Frame(0.016f);
    benchmark::DoNotOptimize(counter);
  }
  engine::App::Reset();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeRoutinesPerFrame)->Arg(100)->Arg(10000);

void BM_StdFunctionCallbacksBaseline(benchmark::State& state) {
  long counter = 0;
  std::vector<std::function<void()>> callbacks;
  for (int i = 0; i < state.range(0); ++i) callbacks.emplace_back([&counter] { ++counter; });
  for (auto _ : state) {
    for (auto& cb : callbacks) cb();
    // Makes the compiler treat memory as observed after each pass, so increments cannot be merged
    // across iterations.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdFunctionCallbacksBaseline)->Arg(10000);

class Ticker : public engine::Component {
  ENGINE_OBJECT_TYPE(Ticker, engine::Component, "Bench.Ticker")
 public:
  long* counter = nullptr;

 protected:
  void Update() override { ++*counter; }
};

void BM_ComponentUpdatesPerFrame(benchmark::State& state) {
  engine::App::Reset();
  long counter = 0;
  for (int i = 0; i < state.range(0); ++i) {
    // The pointer has to be set before the first frame, since Update dereferences it without a
    // check.
    engine::SceneObject::Create("ticker")->AddComponent<Ticker>()->counter = &counter;
  }
  // Runs outside the timed loop, so one-time work of the first frame is not measured.
  engine::App::Frame(0.016f);  // first frame
  for (auto _ : state) engine::App::Frame(0.016f);
  benchmark::DoNotOptimize(counter);
  // Reset runs while the counter is still in scope, as the tickers hold its address.
  engine::App::Reset();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComponentUpdatesPerFrame)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
