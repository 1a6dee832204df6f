// The config registry: lookups on the battle's hot paths next to a plain std::unordered_map
// lookup over the same rows and keys, and the whole load (digest, parse, indexes, derivations)
// of a registry ten times the demo game's size next to an MD5 pass of the same file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/digest.h"
#include "core/files.h"
#include "table/config.h"
#include "table/row_allocator.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"
#include "table/table_reader.h"

namespace {

constexpr std::size_t kLookups = 10'000'000;
constexpr std::int32_t kSkillRows = 5000;
constexpr std::int32_t kBuffRows = 1000;

// Skill ids 1000, 1007, 1014, ...; buff ids 1, 4, 7, ...: spread like design ids.
std::int32_t SkillId(std::int32_t row) { return 1000 + 7 * row; }
std::int32_t BuffId(std::int32_t row) { return 1 + 3 * row; }

core::Bytes LookupFile() {
  TableJson skills = TableJson::array();
  for (std::int32_t i = 0; i < kSkillRows; ++i) {
    skills.push_back({{"Id", SkillId(i)},
                      {"Name", "Skill " + std::to_string(i)},
                      {"Cfg", "skill_" + std::to_string(i) + ".abi"},
                      {"SkillArgs1", {1.0, 1.1, 1.2}}});
  }
  TableJson buffs = TableJson::array();
  for (std::int32_t i = 0; i < kBuffRows; ++i)
    buffs.push_back({{"Id", BuffId(i)}, {"BuffType", i % 17}, {"MaxOverlayCount", 3}});
  TableFileBuilder builder;
  builder.Add("Skill", skills, "Skill");
  builder.Add("Buff", buffs, "Buff");
  return builder.Finish();
}

// A registry whose logger has no sink: a miss formats its line as always, and writes nowhere.
std::shared_ptr<Config> LookupRegistry() {
  static const core::Bytes file = LookupFile();
  TableStream stream(file);
  TableReader reader(stream);
  if (reader.ReadHeader(Config::GetBuildID()) != HeaderCheck::Ok) throw std::runtime_error("bad lookup file");
  auto config = std::make_shared<Config>();
  Config::Deserialize(*config, reader, std::make_shared<RowArena>());
  config->Preset();
  return config;
}

struct Probe {
  bool skill;
  std::int32_t key;
};

// Skill and buff lookups in random order, hitPercent of them for keys that exist.
std::vector<Probe> MakeProbes(int hitPercent) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<Probe> out(kLookups);
  for (Probe& probe : out) {
    probe.skill = percent(random) < 50;
    const bool hit = percent(random) < hitPercent;
    const std::int32_t row =
        std::uniform_int_distribution<std::int32_t>(0, probe.skill ? kSkillRows - 1 : kBuffRows - 1)(random);
    probe.key = probe.skill ? SkillId(row) : BuffId(row);
    if (!hit) probe.key += 1;  // between two ids: never a key
  }
  return out;
}

// Argument: the share of hits in percent.
const std::vector<Probe>& Probes(const benchmark::State& state) {
  static const std::vector<Probe> mixed = MakeProbes(90);
  static const std::vector<Probe> hits = MakeProbes(100);
  return state.range(0) == 100 ? hits : mixed;
}

void ReportPerLookup(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLookups));
  state.counters["ns_per_lookup"] = benchmark::Counter(
      static_cast<double>(kLookups), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The baseline: the same rows in plain maps, found and read without taking a reference.
void BM_PlainUnorderedMapLookup(benchmark::State& state) {
  const auto config = LookupRegistry();
  std::unordered_map<std::int32_t, std::shared_ptr<SkillDefine>> skills;
  std::unordered_map<std::int32_t, std::shared_ptr<BuffDefine>> buffs;
  for (const auto& row : config->Skill) skills.emplace(row->Id, row);
  for (const auto& row : config->Buff) buffs.emplace(row->Id, row);
  const auto& probes = Probes(state);
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const Probe& probe : probes) {
      if (probe.skill) {
        const auto found = skills.find(probe.key);
        if (found != skills.end()) sum += found->second->Level;
      } else {
        const auto found = buffs.find(probe.key);
        if (found != buffs.end()) sum += found->second->MaxOverlayCount;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  ReportPerLookup(state);
}

// GetSkillById / GetBuffById with a default for the misses: the lookup itself.
void BM_ConfigLookupWithDefault(benchmark::State& state) {
  const auto config = LookupRegistry();
  const auto noSkill = std::make_shared<SkillDefine>();
  const auto noBuff = std::make_shared<BuffDefine>();
  const auto& probes = Probes(state);
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const Probe& probe : probes) {
      sum += probe.skill ? config->GetSkillById(probe.key, noSkill)->Level
                         : config->GetBuffById(probe.key, noBuff)->MaxOverlayCount;
    }
    benchmark::DoNotOptimize(sum);
  }
  ReportPerLookup(state);
}

// As the battle calls them: no default, so every miss formats its error line.
void BM_ConfigLookupLoggingMisses(benchmark::State& state) {
  const auto config = LookupRegistry();
  const auto& probes = Probes(state);
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const Probe& probe : probes) {
      if (probe.skill) {
        if (const auto& row = config->GetSkillById(probe.key)) sum += row->Level;
      } else {
        if (const auto& row = config->GetBuffById(probe.key)) sum += row->MaxOverlayCount;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  ReportPerLookup(state);
}

// The demo tables ten times over, keys shifted per copy so that every key stays unique.
core::Bytes TenDemos() {
  const std::filesystem::path folder = std::filesystem::path(RM_SOURCE_DIR) / "content" / "tables";
  TableFileBuilder builder;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string table = entry.path().stem().string();
    const TableJson rows = ParseTableJson(core::ReadFileText(entry.path()), table);
    TableJson copies = TableJson::array();
    for (int copy = 0; copy < 10; ++copy) {
      for (TableJson row : rows) {
        for (const char* key : {"Id", "Type", "Level", "UpgradeType"}) {
          if (row.contains(key) && table != "Skill" && table != "Common")
            row[key] = row[key].get<std::int32_t>() + 100000 * copy;
        }
        if (table == "Skill") row["Id"] = row["Id"].get<std::int32_t>() + 100000 * copy;
        if (table == "Model") row["Model"] = row["Model"].get<std::string>() + "#" + std::to_string(copy);
        if (table == "ModularUnlock") {
          row["UnlockType"] = (row["Id"].get<std::int32_t>() % 100000 - 1) + 9 * copy;  // every UnlockType once
          if (row["UnlockType"].get<std::int32_t>() > 37) continue;
        }
        copies.push_back(row);
      }
    }
    builder.Add(table, copies, table);
  }
  return builder.Finish();
}

const core::Bytes& TenDemosFile() {
  static const core::Bytes file = TenDemos();
  return file;
}

void BM_Md5OfTenDemos(benchmark::State& state) {
  const core::Bytes& file = TenDemosFile();
  for (auto _ : state) benchmark::DoNotOptimize(core::Md5(file));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

// The whole load as Instance runs it on the bytes from the package store.
void BM_LoadTenDemos(benchmark::State& state) {
  const core::Bytes& file = TenDemosFile();
  std::size_t rows = 0;
  for (auto _ : state) {
    auto config = Config::Load(file);
    if (!config) {
      state.SkipWithError("the synthetic registry fails its header check");
      break;
    }
    rows = config->Tower.Count() + config->Skill.Count() + config->Monster.Count() + config->EnemyGroup.Count();
    state.PauseTiming();
    config.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
  state.counters["file_bytes"] = static_cast<double>(file.size());
  state.counters["some_rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_PlainUnorderedMapLookup)->Arg(90)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfigLookupWithDefault)->Arg(90)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfigLookupLoggingMisses)->Arg(90)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5OfTenDemos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadTenDemos)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
