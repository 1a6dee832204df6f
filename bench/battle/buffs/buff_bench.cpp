// Buffs on a crowd: 500 monsters, each slowed (-0.3 for 1 s, a Replace buff that the next slow
// replaces) every 5 steps and poisoned once at the start (0.01 of a tower's attack power each
// second for the whole run), 1,000 battle steps. A step is what the battle does for buffs: the
// timer wheel, then every monster's update (its buff manager).
//
// Next to it, the plainest correct code with the same effect on the monsters: per monster a
// countdown to the slow's end and to the next poison tick, the same speed list and speed
// recomputation, the same damage call. It has no timers, no buff objects and no effect lists,
// so the ratio is what the buff machinery costs. Both variants end with the same life and
// speed on every monster (checked before timing).
//
// Counters: s/step (mean step time) and allocs/step (operator new calls per step).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/buffs/buff_args.h"
#include "battle/buffs/buff_attr.h"
#include "battle/buffs/buff_links.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/rules/battle_property.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/variable.h"
#include "counted_new.h"
#include "platform/engine/app.h"
#include "table/config.h"
#include "table/records/monster_define.h"
#include "table/records/tower_define.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

namespace {

constexpr int kMonsters = 500;
constexpr int kSteps = 1000;
constexpr int kSlowEvery = 5;
constexpr float kSlowRate = -0.3f;
constexpr float kSlowSeconds = 1;
constexpr float kPoisonRate = 0.01f;
constexpr int kPoisonTicks = 10;  // one second

std::shared_ptr<Config> Tables() {
  TableFileBuilder builder;
  builder.Add("Buff", ParseTableJson(R"([
      {"Id": 1, "BuffType": 1, "AddRule": "Replace", "EffectId": 1},
      {"Id": 2, "BuffType": 2, "AddRule": "Replace", "EffectId": 2}])", "Buff"), "Buff");
  builder.Add("Effect", ParseTableJson(R"([
      {"Id": 1, "Type": 1, "Priority": 1, "EffectColor": "8080FFFF"},
      {"Id": 2, "Type": 2, "Priority": 1, "EffectColor": "80FF80FF"}])", "Effect"), "Effect");
  builder.Add("Common", ParseTableJson(R"([{"CritValue": 1.5}])", "Common"), "Common");
  return Config::Load(builder.Finish());
}

std::shared_ptr<Variable> FloatVar(float value) {
  auto variable = std::make_shared<Variable>();
  variable->valueType = ValueType::Float;
  variable->floatV = value;
  return variable;
}

std::shared_ptr<BuffArgs> Args(std::int32_t id, float seconds, BuffAttrType type, float value) {
  auto args = std::make_shared<BuffArgs>();
  args->id = id;
  args->duration = FloatVar(seconds);
  auto attr = std::make_shared<BuffAttr>();
  attr->buffAttrType = type;
  attr->value = FloatVar(value);
  args->buffAttrs.Add(attr);
  return args;
}

// A battle with a tower of attack power 1,000,000 and the monsters, made without their tables.
struct Crowd {
  std::shared_ptr<Battle> battle = Battle::Create(BattleInfo{});
  std::shared_ptr<Tower> tower;
  std::vector<std::shared_ptr<Monster>> monsters;

  Crowd() {
    battle->battleInfo.powerSave = true;
    battle->config = Tables();
    battle->battleProperty = std::make_shared<BattleProperty>(battle->config);
    tower = std::make_shared<Tower>(battle, 1, 0);
    tower->Unit::Init();
    tower->towerDef = std::make_shared<TowerDefine>();
    tower->towerDef->Crit = -1;  // never critical: both variants deal the same damage
    tower->attackPower = core::BigInteger(1'000'000);
    auto def = std::make_shared<MonsterDefine>();
    def->MoveSpeed = 2;
    for (int i = 0; i < kMonsters; ++i) {
      auto monster = std::make_shared<Monster>(battle, nullptr, 0);
      monster->monsterDef = def;
      monster->Unit::Init();
      monster->ResetSpd();
      monster->life = core::BigInteger::Parse("1000000000000000000000000000000");
      monsters.push_back(monster);
    }
  }
};

// The run with buffs: returns after kSteps steps.
void RunBuffs(Crowd& crowd) {
  const auto slow = Args(1, kSlowSeconds, BuffAttrType::Speed, kSlowRate);
  const auto poison = Args(2, kSteps * 0.2f, BuffAttrType::Poison, kPoisonRate);
  for (const auto& m : crowd.monsters) m->buffMgr->AddBuff(crowd.tower, poison);
  for (int step = 0; step < kSteps; ++step) {
    if (step % kSlowEvery == 0) {
      for (const auto& m : crowd.monsters) m->buffMgr->AddBuff(crowd.tower, slow);
    }
    crowd.battle->battleTimer->Update();
    for (const auto& m : crowd.monsters) m->Update();
  }
}

// The same effect by hand: countdowns in plain arrays.
void RunPlain(Crowd& crowd) {
  const int slowTicks = static_cast<int>(BattleTimer::SecondsToTicks(kSlowSeconds));
  std::vector<int> slowLeft(crowd.monsters.size(), 0);
  std::vector<int> poisonLeft(crowd.monsters.size(), kPoisonTicks);
  for (int step = 0; step < kSteps; ++step) {
    for (std::size_t i = 0; i < crowd.monsters.size(); ++i) {
      Monster& m = *crowd.monsters[i];
      if (step % kSlowEvery == 0) {
        if (slowLeft[i] > 0) m.spdBuffs.Remove(kSlowRate);
        m.spdBuffs.Add(kSlowRate);
        m.ResetSpd();
        slowLeft[i] = slowTicks;
      }
      if (--slowLeft[i] == 0) {
        m.spdBuffs.Remove(kSlowRate);
        m.ResetSpd();
      }
      if (--poisonLeft[i] == 0) {
        poisonLeft[i] = kPoisonTicks;
        crowd.tower->DamageWithRate(crowd.monsters[i], kPoisonRate, false);
      }
    }
  }
}

// Both variants leave every monster with the same life and speed.
void CheckSameOutcome() {
  Crowd withBuffs;
  Crowd plain;
  RunBuffs(withBuffs);
  RunPlain(plain);
  for (std::size_t i = 0; i < withBuffs.monsters.size(); ++i) {
    if (withBuffs.monsters[i]->life != plain.monsters[i]->life ||
        withBuffs.monsters[i]->spd != plain.monsters[i]->spd) {
      throw std::logic_error("the plain variant does not do what the buffs do");
    }
  }
}

template <void (*Run)(Crowd&)>
void BM_Steps(benchmark::State& state) {
  engine::App::Reset();
  RegisterBuffUnitLinks();
  static const bool checked = (CheckSameOutcome(), true);
  benchmark::DoNotOptimize(checked);
  std::size_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto crowd = std::make_unique<Crowd>();
    const std::size_t before = benchsupport::HeapAllocations();
    state.ResumeTiming();
    Run(*crowd);
    state.PauseTiming();
    allocations += benchsupport::HeapAllocations() - before;
    crowd.reset();
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(state.iterations()) * kSteps;
  state.counters["s/step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs/step"] = static_cast<double>(allocations) / steps;
}

BENCHMARK(BM_Steps<RunBuffs>)->Name("Buffs/500monsters")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Steps<RunPlain>)->Name("PlainCountdowns/500monsters")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
