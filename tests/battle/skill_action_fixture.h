// Shared pieces of the skill action and passive skill tests: a battle over small tables (the
// action buffs' rows, gods 5 and 8, the rainbow cool-down), a god caster of attack power 1000,
// monsters of ample life placed by hand, pools counted by name, the damage reports in order
// and the battle timer stepped tick by tick.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/base/battle_event.h"
#include "battle/base/battle_random.h"
#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_links.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/pool/ez_pool.h"
#include "battle/pool/pool_info.h"
#include "battle/pool/pool_object.h"
#include "battle/rules/battle_property.h"
#include "battle/skills/active_skill.h"
#include "battle/skills/active_skill_kinds.h"
#include "battle/skills/skill_cfg.h"
#include "battle/skills/skill_cfg_reader.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/console.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "table/records/god_define.h"
#include "table/records/monster_define.h"
#include "table/records/skill_define.h"
#include "units/unit_tables.h"

inline const char* kActionBuffRows = R"([
  {"Id": 10, "BuffType": 10, "AddRule": "Overlay", "MaxOverlayCount": 5},
  {"Id": 18, "BuffType": 18, "AddRule": "Replace"},
  {"Id": 19, "BuffType": 19, "AddRule": "Replace"},
  {"Id": 20, "BuffType": 20, "AddRule": "Replace"},
  {"Id": 21, "BuffType": 21, "AddRule": "Overlay", "MaxOverlayCount": 5},
  {"Id": 22, "BuffType": 22, "AddRule": "Replace"},
  {"Id": 23, "BuffType": 23, "AddRule": "Replace"}])";

class SkillActionTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kGodId = 5;

  void SetUp() override {
    engine::App::Reset();
    engine::AssetStore::Reset();
    RegisterBuffUnitLinks();
    RegisterBattleSkills();
    pools_ = EzPool::Create();
    battle = Battle::Create(BattleInfo{});
    root_ = engine::SceneObject::Create("Pool");
    battle->poolRoot = &root_->GetTransform();
    battle->battleInfo.powerSave = true;  // no floating damage numbers
    battle->config = ActionTables();
    battle->battleProperty = std::make_shared<BattleProperty>(battle->config);
    battle->Events().DamageEvent.Add([this](std::int32_t, bool, const core::BigInteger& value) {
      damages.push_back(value.ToString());
      damageTicks.push_back(ticks);
    });
    caster = MakeGod(kGodId, 1000);
  }
  void TearDown() override {
    caster.reset();
    battle.reset();
    EzPool::instance.reset();
    engine::AssetStore::Reset();
    engine::App::Reset();
  }

  // The tables with that Common row.
  static std::shared_ptr<Config> ActionTables(const std::string& common = R"({"CritValue": 1.5, "RainbowTimeDropCD": [600, 1200]})") {
    return UnitTables({
        {"Buff", kActionBuffRows},
        {"Effect", R"([{"Id": 1, "Type": 1}])"},
        {"God", R"([{"Id": 5}, {"Id": 8}])"},
        {"Common", "[" + common + "]"},
    });
  }

  std::shared_ptr<God> MakeGod(std::int32_t id, std::int64_t attackPower) {
    auto god = std::make_shared<God>(battle, id);
    god->Unit::Init();
    god->godDef = std::make_shared<GodDefine>();
    god->godDef->Id = id;
    god->attackPower = core::BigInteger(attackPower);
    return god;
  }
  std::shared_ptr<Monster> MakeMonster(engine::Vector3 at) {
    auto monster = std::make_shared<Monster>(battle, nullptr);
    monster->monsterDef = std::make_shared<MonsterDefine>();
    monster->Unit::Init();
    monster->life = core::BigInteger(1'000'000'000);
    monster->pos = at;
    battle->monsters.Add(monster);
    return monster;
  }

  // A skill record with its configuration cached (no package is read).
  static std::shared_ptr<SkillDefine> Record(const std::string& cfgText, std::vector<float> args1 = {},
                                             std::vector<float> args2 = {}, std::vector<float> args3 = {}) {
    auto record = std::make_shared<SkillDefine>();
    record->Id = 100;
    record->Cfg = "test.abi";
    record->spellCfg = ParseActiveSkillCfg(cfgText, record->Cfg);
    record->SkillArgs1 = core::List<float>(std::move(args1));
    record->SkillArgs2 = core::List<float>(std::move(args2));
    record->SkillArgs3 = core::List<float>(std::move(args3));
    return record;
  }
  // The configuration of a skill with one action of that type at that trigger time.
  static std::string OneAction(int actionType, int triggerTime = 0, const std::string& extra = "") {
    return R"({"skillActions": [{"skillTriggerTime": )" + std::to_string(triggerTime) + R"(, "actionType": )" +
           std::to_string(actionType) + extra + "}]}";
  }
  // The skill of kind T on the caster aimed at targets.
  template <typename T = ActiveSkill>
  std::shared_ptr<T> Cast(const std::shared_ptr<SkillDefine>& record, std::vector<std::shared_ptr<Unit>> targets) {
    auto skill = ActiveSkill::Create<T>(caster, record);
    skill->targets = core::List<std::shared_ptr<Unit>>(std::move(targets));
    return skill;
  }

  // A growable pool whose handed-out objects are counted in spawned[name].
  void AddPool(const std::string& name) {
    auto objectTemplate = std::make_shared<engine::ObjectTemplate>(name, [](engine::SceneObject&) {});
    EzPool::AddPool(std::make_shared<PoolInfo>(name, objectTemplate, 1, false));
  }

  // The pooled objects of that name under the pool root: how many are out, and how many back.
  struct Shown {
    int out = 0;
    int back = 0;
  };
  Shown Effects(const std::string& name) const {
    Shown shown;
    for (std::size_t i = 0; i < root_->ChildCount(); ++i) {
      engine::SceneObject* child = root_->GetChild(i);
      if (child->Name() != name) continue;
      ++(child->GetComponent<PoolObject>()->isPooled ? shown.back : shown.out);
    }
    return shown;
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++ticks;
      battle->battleTimer->Update();
    }
  }
  // Ticks until the unit's buff of that id has ended (at most limit), or -1.
  int TicksUntilBuffEnds(const Unit& unit, std::int32_t buffId, int limit = 300) {
    const auto buff = unit.buffMgr->GetBuff(buffId);
    if (!buff) return -1;
    for (int n = 1; n <= limit; ++n) {
      Step();
      if (buff->IsDead()) return n;
    }
    return -1;
  }
  // Stacks of the unit's live buff of that id; 0 without one.
  static std::int32_t Stacks(const Unit& unit, std::int32_t buffId) {
    const auto buff = unit.buffMgr->GetBuff(buffId);
    return buff && !buff->IsDead() ? buff->overlayCount : 0;
  }
  // The first seed whose battle random source satisfies draws (tried on a copy).
  static std::uint32_t SeedWhere(const std::function<bool(BattleRandom&)>& draws) {
    for (std::uint32_t seed = 0; seed < 1'000'000; ++seed) {
      BattleRandom probe(seed);
      if (draws(probe)) return seed;
    }
    ADD_FAILURE() << "no seed gives those draws";
    return 0;
  }

  std::shared_ptr<Battle> battle;
  std::shared_ptr<God> caster;
  std::vector<std::string> damages;
  std::vector<int> damageTicks;
  int ticks = 0;
  std::shared_ptr<EzPool> pools_;
  engine::SceneObject* root_ = nullptr;
};
