// Damage statistics: 1,000,000 damage records over 30 attackers with 30-digit values, summed
// per attacker as the battle does it (through the event hub, and by OnDamage directly), next to
// the plainest correct sum: a hash map from id to a GMP integer, and, as a floor that needs ids
// known in advance, a fixed array of 30 GMP integers.
//
// Every run counts the allocations made while summing (operator new and GMP's own allocator),
// reported per record as allocs/record.
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <gmpxx.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/base/battle_event.h"
#include "battle/rules/battle_analytics.h"
#include "core/big_integer.h"
#include "counted_new.h"

namespace {

void* CountedGmpAlloc(std::size_t size) {
  benchsupport::CountAllocation();
  return std::malloc(size);
}
void* CountedGmpRealloc(void* ptr, std::size_t, std::size_t size) {
  benchsupport::CountAllocation();
  return std::realloc(ptr, size);
}
void CountedGmpFree(void* ptr, std::size_t) { std::free(ptr); }

constexpr std::size_t kRecords = 1'000'000;
constexpr int kAttackers = 30;
// Distinct values, cycled through by the records (keeps the fixture small; every value has 30 digits).
constexpr std::size_t kValues = 4096;

struct Record {
  std::int32_t id;
  bool isTower;
  std::uint32_t value;
};

struct Fixture {
  std::vector<core::BigInteger> values;
  std::vector<mpz_class> rawValues;
  std::vector<Record> records;

  Fixture() {
    std::mt19937 random(19);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> lead(1, 9);
    for (std::size_t i = 0; i < kValues; ++i) {
      std::string text(1, static_cast<char>('0' + lead(random)));
      while (text.size() < 30) text += static_cast<char>('0' + digit(random));
      values.push_back(core::BigInteger::Parse(text));
      rawValues.emplace_back(text);
    }
    std::uniform_int_distribution<int> attacker(0, kAttackers - 1);
    std::uniform_int_distribution<std::uint32_t> value(0, kValues - 1);
    records.reserve(kRecords);
    for (std::size_t i = 0; i < kRecords; ++i) {
      const int a = attacker(random);
      // Ids as the battle uses them: tower types and god ids, not 0..29.
      records.push_back(Record{1000 + a * 7, a % 3 != 0, value(random)});
    }
    mp_set_memory_functions(CountedGmpAlloc, CountedGmpRealloc, CountedGmpFree);
  }
};

const Fixture& Data() {
  static const Fixture fixture;
  return fixture;
}

void Report(benchmark::State& state, std::size_t allocated) {
  const double records = static_cast<double>(state.iterations()) * static_cast<double>(kRecords);
  state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kRecords));
  state.counters["ns/record"] =
      benchmark::Counter(static_cast<double>(kRecords), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
  state.counters["allocs/record"] =
      static_cast<double>(allocated) / records;
}

// Each iteration starts a wave (startWave), so the attackers' entries are made anew inside the
// measured loop, then hands every record to damage.
template <typename StartWave, typename Damage>
void SumWaves(benchmark::State& state, const BattleAnalytics& analytics, StartWave startWave, Damage damage) {
  const Fixture& data = Data();
  std::size_t allocated = 0;
  for (auto _ : state) {
    const std::size_t before = benchsupport::HeapAllocations();
    startWave();
    for (const Record& r : data.records) damage(r.id, r.isTower, data.values[r.value]);
    allocated += benchsupport::HeapAllocations() - before;
    benchmark::DoNotOptimize(analytics.damages.Count());
  }
  Report(state, allocated);
}

void BM_AnalyticsThroughEventHub(benchmark::State& state) {
  auto hub = std::make_shared<BattleEvent>();
  BattleAnalytics analytics(hub);
  SumWaves(
      state, analytics, [&] { hub->DispatchWaveStart(); },
      [&](std::int32_t id, bool isTower, const core::BigInteger& value) { hub->DispatchDamage(id, isTower, value); });
}

void BM_AnalyticsOnDamage(benchmark::State& state) {
  auto hub = std::make_shared<BattleEvent>();
  BattleAnalytics analytics(hub);
  SumWaves(
      state, analytics, [&] { analytics.OnWaveStart(); },
      [&](std::int32_t id, bool isTower, const core::BigInteger& value) { analytics.OnDamage(id, isTower, value); });
}

struct Sum {
  bool isTower;
  mpz_class damage;
};

void BM_BaselineHashMapOfGmp(benchmark::State& state) {
  const Fixture& data = Data();
  std::size_t allocated = 0;
  for (auto _ : state) {
    const std::size_t before = benchsupport::HeapAllocations();
    std::unordered_map<std::int32_t, Sum> sums;
    for (const Record& r : data.records) {
      auto [entry, made] = sums.try_emplace(r.id, Sum{r.isTower, mpz_class()});
      mpz_add(entry->second.damage.get_mpz_t(), entry->second.damage.get_mpz_t(),
              data.rawValues[r.value].get_mpz_t());
    }
    allocated += benchsupport::HeapAllocations() - before;
    benchmark::DoNotOptimize(sums.size());
  }
  Report(state, allocated);
}

void BM_FloorFixedArrayOfGmp(benchmark::State& state) {
  const Fixture& data = Data();
  std::size_t allocated = 0;
  for (auto _ : state) {
    const std::size_t before = benchsupport::HeapAllocations();
    std::array<mpz_class, kAttackers> sums;
    for (const Record& r : data.records) {
      auto& sum = sums[static_cast<std::size_t>((r.id - 1000) / 7)];
      mpz_add(sum.get_mpz_t(), sum.get_mpz_t(), data.rawValues[r.value].get_mpz_t());
    }
    allocated += benchsupport::HeapAllocations() - before;
    benchmark::DoNotOptimize(sums[0].get_mpz_t());
  }
  Report(state, allocated);
}

BENCHMARK(BM_AnalyticsThroughEventHub)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyticsOnDamage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineHashMapOfGmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFixedArrayOfGmp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
