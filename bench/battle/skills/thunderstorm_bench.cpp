// The thunderstorm's action moment over a crowd: 500 monsters, each already holding three buffs
// (a slow, a poison and an attack-power mark of their own groups), are each hit by a god of
// attack power 1,000,000 and stunned for 3 s. One iteration times one StartAction on a fresh
// crowd; the goal is at most 2 ms.
//
// Next to it, the plainest correct code with the same immediate effect on the monsters: the same
// damage call per monster, the stun counter raised and a countdown to its end in a plain array.
// It makes no buff object, no timer and no effect list, so the ratio is what the skill and buff
// machinery cost. Both variants leave every monster with the same life and stun count (checked
// before timing).
//
// Counters: allocs/cast (operator new calls per action).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "battle/buffs/buff_args.h"
#include "battle/buffs/buff_attr.h"
#include "battle/buffs/buff_links.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/battle.h"
#include "battle/rules/battle_property.h"
#include "battle/skills/active_skill.h"
#include "battle/skills/active_skill_kinds.h"
#include "battle/skills/hero_active_skills.h"
#include "battle/skills/skill_cfg.h"
#include "battle/skills/skill_cfg_reader.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/variable.h"
#include "buff_descriptions.h"
#include "counted_new.h"
#include "platform/engine/app.h"
#include "table/config.h"
#include "table/records/god_define.h"
#include "table/records/monster_define.h"
#include "table/records/skill_define.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

namespace {

constexpr int kMonsters = 500;
constexpr float kStormRate = 0.8f;
constexpr int kStunTicks = 30;

std::shared_ptr<Config> Tables() {
  TableFileBuilder builder;
  builder.Add("Buff", ParseTableJson(R"([
      {"Id": 1, "BuffType": 1, "AddRule": "Replace", "EffectId": 1},
      {"Id": 2, "BuffType": 2, "AddRule": "Replace", "EffectId": 2},
      {"Id": 3, "BuffType": 3, "AddRule": "Overlay", "MaxOverlayCount": 5},
      {"Id": 22, "BuffType": 22, "AddRule": "Replace", "EffectId": 3}])", "Buff"), "Buff");
  builder.Add("Effect", ParseTableJson(R"([
      {"Id": 1, "Type": 1, "Priority": 1, "EffectColor": "8080FFFF"},
      {"Id": 2, "Type": 2, "Priority": 1, "EffectColor": "80FF80FF"},
      {"Id": 3, "Type": 3, "Priority": 1, "EffectColor": "FFFF80FF"}])", "Effect"), "Effect");
  builder.Add("Common", ParseTableJson(R"([{"CritValue": 1.5}])", "Common"), "Common");
  return Config::Load(builder.Finish());
}

using benchsupport::Args;

std::shared_ptr<SkillDefine> StormRecord() {
  auto record = std::make_shared<SkillDefine>();
  record->Id = 1;
  record->Cfg = "zhousi_skill_1.abi";
  record->spellCfg = ParseActiveSkillCfg("{}", record->Cfg);
  record->SkillArgs1 = core::List<float>{30};
  record->SkillArgs2 = core::List<float>{kStormRate};
  return record;
}

// A battle with the god, its thunderstorm and the buffed monsters, made without their tables.
struct Crowd {
  std::shared_ptr<Battle> battle = Battle::Create(BattleInfo{});
  std::shared_ptr<God> god;
  std::shared_ptr<LeiBaoActiveSkill> storm;
  std::vector<std::shared_ptr<Monster>> monsters;

  Crowd() {
    battle->battleInfo.powerSave = true;
    battle->config = Tables();
    battle->battleProperty = std::make_shared<BattleProperty>(battle->config);
    god = std::make_shared<God>(battle, 1);
    god->Unit::Init();
    god->godDef = std::make_shared<GodDefine>();
    god->attackPower = core::BigInteger(1'000'000);
    storm = ActiveSkill::Create<LeiBaoActiveSkill>(god, StormRecord());
    auto def = std::make_shared<MonsterDefine>();
    def->MoveSpeed = 2;
    const auto slow = Args(1, 10, BuffAttrType::Speed, -0.3f);
    const auto poison = Args(2, 10, BuffAttrType::Poison, 0.01f);
    const auto mark = Args(3, 10, BuffAttrType::AttackPower, 0.1f);
    for (int i = 0; i < kMonsters; ++i) {
      auto monster = std::make_shared<Monster>(battle, nullptr, 0);
      monster->monsterDef = def;
      monster->Unit::Init();
      monster->ResetSpd();
      monster->life = core::BigInteger::Parse("1000000000000000000000000000000");
      monster->pos = {static_cast<float>(i % 25), 0, -static_cast<float>(i / 25)};
      for (const auto& args : {slow, poison, mark}) monster->buffMgr->AddBuff(god, args);
      monster->buffMgr->Update();
      monsters.push_back(monster);
      battle->monsters.Add(monster);
    }
  }
};

void CastStorm(Crowd& crowd) { crowd.storm->StartAction(); }

// The same immediate effect by hand.
void CastPlain(Crowd& crowd) {
  static std::vector<int> stunLeft(kMonsters);
  for (std::size_t i = 0; i < crowd.monsters.size(); ++i) {
    Monster& m = *crowd.monsters[i];
    crowd.god->DamageWithRate(crowd.monsters[i], kStormRate, false);
    m.stun += 1;
    stunLeft[i] = kStunTicks;
  }
  benchmark::DoNotOptimize(stunLeft.data());
}

void CheckSameOutcome() {
  Crowd withSkill;
  Crowd plain;
  CastStorm(withSkill);
  CastPlain(plain);
  for (std::size_t i = 0; i < withSkill.monsters.size(); ++i) {
    if (withSkill.monsters[i]->life != plain.monsters[i]->life || withSkill.monsters[i]->stun != plain.monsters[i]->stun ||
        withSkill.monsters[i]->stun != 1) {
      throw std::logic_error("the plain variant does not do what the thunderstorm does");
    }
  }
}

template <void (*Cast)(Crowd&)>
void BM_Cast(benchmark::State& state) {
  engine::App::Reset();
  RegisterBuffUnitLinks();
  RegisterBattleSkills();
  static const bool checked = (CheckSameOutcome(), true);
  benchmark::DoNotOptimize(checked);
  std::size_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto crowd = std::make_unique<Crowd>();
    const std::size_t before = benchsupport::HeapAllocations();
    state.ResumeTiming();
    Cast(*crowd);
    state.PauseTiming();
    allocations += benchsupport::HeapAllocations() - before;
    crowd.reset();
    state.ResumeTiming();
  }
  state.counters["allocs/cast"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Cast<CastStorm>)->Name("Thunderstorm/500monsters3buffs")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cast<CastPlain>)->Name("PlainHitAndStun/500monsters3buffs")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
