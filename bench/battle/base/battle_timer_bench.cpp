// Timer wheel against a binary-heap scheduler doing the same work: 1,000,000 timers pending,
// spread evenly over the five wheel levels, each re-arming itself with a fresh delay when it
// fires. One iteration is one clock tick; the per-timer cost (a fire plus a re-add) is the
// "s/timer" counter. Both schedulers see the same delays in the same order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <vector>

#include "battle/base/battle_define.h"
#include "battle/base/battle_timer.h"

namespace {

// Delay ranges in ticks, one per wheel level: near, level 0, 1, 2, 3.
struct DelayClass {
  std::uint32_t low;
  std::uint32_t high;
};
constexpr DelayClass kClasses[] = {
    {1, 1u << 8}, {1u << 8, 1u << 14}, {1u << 14, 1u << 20}, {1u << 20, 1u << 26}, {1u << 26, 1u << 28}};

// Durations in seconds whose tick counts fall in the given class.
std::vector<float> DrawSeconds(std::mt19937& rng, const DelayClass& c, std::size_t count) {
  std::uniform_int_distribution<std::uint32_t> ticks(c.low, c.high - 1);
  std::vector<float> seconds(count);
  for (auto& s : seconds) s = static_cast<float>(ticks(rng)) * BattleDefine::FrameLen;
  return seconds;
}

// The re-arm delays: each class is drawn in inverse proportion to its mean delay, so that every
// level keeps the same share of the pending timers while they fire and re-arm.
struct Workload {
  std::vector<float> initial;
  std::vector<float> rearm;

  static const Workload& Get(std::size_t pending) {
    static std::map<std::size_t, Workload> made;
    auto found = made.find(pending);
    if (found == made.end()) found = made.emplace(pending, Make(pending)).first;
    return found->second;
  }

 private:
  static Workload Make(std::size_t pending) {
    std::mt19937 rng(20240611);
    Workload w;
    for (const auto& c : kClasses) {
      auto part = DrawSeconds(rng, c, pending / std::size(kClasses));
      w.initial.insert(w.initial.end(), part.begin(), part.end());
    }
    std::shuffle(w.initial.begin(), w.initial.end(), rng);
    std::vector<double> weights;
    for (const auto& c : kClasses) weights.push_back(2.0 / (double(c.low) + double(c.high)));
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    w.rearm.resize(1u << 20);
    for (auto& s : w.rearm) s = DrawSeconds(rng, kClasses[pick(rng)], 1)[0];
    return w;
  }
};

// The baseline: the same TimerNode handles and callbacks, ordered by (expiry, arrival) in a
// std::priority_queue, so that timers due in one tick also fire in arrival order.
class HeapTimer {
 public:
  std::shared_ptr<TimerNode> TimeOut(float time, OnTimeOut callback) {
    std::uint32_t ticks = BattleTimer::SecondsToTicks(time);
    auto node = std::make_shared<TimerNode>();
    node->ExpireTick = now_ + (ticks == 0 ? 1u : ticks);
    node->Callback = std::move(callback);
    heap_.push(Entry{node->ExpireTick, ++sequence_, node});
    return node;
  }

  void Update() {
    ++now_;
    while (!heap_.empty() && heap_.top().expire <= now_) {
      std::shared_ptr<TimerNode> node = heap_.top().node;
      heap_.pop();
      OnTimeOut callback = std::move(node->Callback);
      node->Callback = nullptr;
      if (callback) callback();
    }
  }

 private:
  struct Entry {
    std::uint32_t expire;
    std::uint64_t sequence;
    std::shared_ptr<TimerNode> node;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.expire != b.expire ? a.expire > b.expire : a.sequence > b.sequence;
    }
  };

  std::priority_queue<Entry, std::vector<Entry>, Later> heap_;
  std::uint32_t now_ = 0;
  std::uint64_t sequence_ = 0;
};

template <typename Scheduler>
struct Rearming {
  Scheduler scheduler;
  const std::vector<float>* rearm = nullptr;
  std::size_t cursor = 0;
  std::uint64_t fired = 0;

  void Arm(float seconds) {
    scheduler.TimeOut(seconds, [this] {
      ++fired;
      Arm((*rearm)[cursor++ & (rearm->size() - 1)]);
    });
  }
};

template <typename Scheduler>
void RunRearming(benchmark::State& state) {
  const Workload& workload = Workload::Get(static_cast<std::size_t>(state.range(0)));
  auto run = std::make_unique<Rearming<Scheduler>>();
  run->rearm = &workload.rearm;
  for (float seconds : workload.initial) run->Arm(seconds);

  for (auto _ : state) run->scheduler.Update();

  state.SetItemsProcessed(static_cast<std::int64_t>(run->fired));
  state.counters["s/timer"] =
      benchmark::Counter(static_cast<double>(run->fired), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["timers/tick"] =
      static_cast<double>(run->fired) / static_cast<double>(state.iterations());
}

void BM_TimerWheel_FireAndRearm(benchmark::State& state) { RunRearming<BattleTimer>(state); }
void BM_BinaryHeap_FireAndRearm(benchmark::State& state) { RunRearming<HeapTimer>(state); }

// The argument is the number of pending timers. Both schedulers run the same number of ticks
// from the same start, so they fire and re-arm exactly the same timers.
void PendingCounts(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_TimerWheel_FireAndRearm)->Arg(10'000)->Iterations(100'000)->Apply(PendingCounts);
BENCHMARK(BM_TimerWheel_FireAndRearm)->Arg(100'000)->Iterations(10'000)->Apply(PendingCounts);
BENCHMARK(BM_TimerWheel_FireAndRearm)->Arg(1'000'000)->Iterations(2'000)->Apply(PendingCounts);
BENCHMARK(BM_BinaryHeap_FireAndRearm)->Arg(10'000)->Iterations(100'000)->Apply(PendingCounts);
BENCHMARK(BM_BinaryHeap_FireAndRearm)->Arg(100'000)->Iterations(10'000)->Apply(PendingCounts);
BENCHMARK(BM_BinaryHeap_FireAndRearm)->Arg(1'000'000)->Iterations(2'000)->Apply(PendingCounts);

}  // namespace

BENCHMARK_MAIN();
