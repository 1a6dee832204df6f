// Cost of raising an Event against calling the same std::function handlers directly.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "core/event.h"

namespace {

// Times core::Event::Raise with 1 and 10 handlers against a plain loop over a vector of the same
// std::function objects, and adds a raise with no handlers. The handlers keep a reference to the
// caller's sum, so that sum must outlive them.
std::function<void(int)> Handler(long& sum) {
  return [&sum](int value) { sum += value; };
}

void BM_DirectCall(benchmark::State& state) {
  long sum = 0;
  std::vector<std::function<void(int)>> handlers;
  for (int i = 0; i < state.range(0); ++i) handlers.push_back(Handler(sum));
  for (auto _ : state) {
    for (auto& handler : handlers) handler(1);
    benchmark::DoNotOptimize(sum);
  }
  // Counts handler calls, not raises: 1,000 iterations with ten handlers report 10,000 items, so
  // the rates are per call.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirectCall)->Arg(1)->Arg(10);

void BM_EventRaise(benchmark::State& state) {
  long sum = 0;
  core::Event<int> event;
  for (int i = 0; i < state.range(0); ++i) event.Add(Handler(sum));
  for (auto _ : state) {
    event.Raise(1);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10);

void BM_EventRaiseEmpty(benchmark::State& state) {
  core::Event<int> event;
  for (auto _ : state) {
    event.Raise(1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EventRaiseEmpty);

}  // namespace

BENCHMARK_MAIN();
