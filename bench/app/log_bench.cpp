// Cost of a log call below the threshold, next to an empty out-of-line call, with the heap
// allocations each makes counted by a replaced global operator new.
#include <benchmark/benchmark.h>

#include <string>

#include "app/log.h"
#include "counted_new.h"

namespace {

[[gnu::noinline]] void EmptyCall(int value, const std::string& text) {
  benchmark::DoNotOptimize(value);
  benchmark::DoNotOptimize(text.data());
}

// Reports heap allocations per iteration of the timed loop.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state) : state_(state), start_(benchsupport::HeapAllocations()) {}
  ~AllocationCounter() {
    const auto made = static_cast<double>(benchsupport::HeapAllocations() - start_);
    state_.counters["allocs/iter"] = benchmark::Counter(made / static_cast<double>(state_.iterations()));
  }

 private:
  benchmark::State& state_;
  std::size_t start_;
};

void BM_EmptyCall(benchmark::State& state) {
  const std::string name = "spawner";
  int frame = 0;
  AllocationCounter counter(state);
  for (auto _ : state) EmptyCall(++frame, name);
}
BENCHMARK(BM_EmptyCall);

// Shows the counter at work: one heap string per iteration.
void BM_HeapString(benchmark::State& state) {
  AllocationCounter counter(state);
  for (auto _ : state) {
    std::string text(64, 'x');
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_HeapString);

void BM_LogDebugBelowThreshold(benchmark::State& state) {
  Halvern::Log::Threhold = Halvern::LogLevel::Info;
  const std::string name = "spawner";
  int frame = 0;
  AllocationCounter counter(state);
  for (auto _ : state) Halvern::Log::Debug("frame", ++frame, name, 2.5);
}
BENCHMARK(BM_LogDebugBelowThreshold);

void BM_LogDebugfBelowThreshold(benchmark::State& state) {
  Halvern::Log::Threhold = Halvern::LogLevel::Info;
  const std::string name = "spawner";
  int frame = 0;
  AllocationCounter counter(state);
  for (auto _ : state) Halvern::Log::Debugf("frame {0} of {1}", ++frame, name);
}
BENCHMARK(BM_LogDebugfBelowThreshold);

}  // namespace

BENCHMARK_MAIN();
