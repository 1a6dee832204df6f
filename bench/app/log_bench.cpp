// Cost of a log call below the threshold, next to an empty out-of-line call, with the heap
// allocations each makes counted by a replaced global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/log.h"

namespace {

std::atomic<std::size_t> allocations{0};

[[gnu::noinline]] void EmptyCall(int value, const std::string& text) {
  benchmark::DoNotOptimize(value);
  benchmark::DoNotOptimize(text.data());
}

// Reports heap allocations per iteration of the timed loop.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state) : state_(state), start_(allocations.load()) {}
  ~AllocationCounter() {
    const auto made = static_cast<double>(allocations.load() - start_);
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

// The replacements pair malloc with free; GCC cannot see that new and delete are both replaced.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

BENCHMARK_MAIN();
