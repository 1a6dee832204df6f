// Shared pieces of the buff tests: a battle over small tables of buff and effect rows, units
// made without their own tables (a monster of speed 2, a god and a tower of attack power
// 1000), buff descriptions in one line, and stepping the battle timer with the units' updates.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_args.h"
#include "battle/buffs/buff_links.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/rules/battle_property.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/variable.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "table/config.h"
#include "table/records/monster_define.h"
#include "table/records/tower_define.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

// Buff rows by group: 1-3 one Replace group (priorities 2, 1, 2) and 4 another; 10 and 12
// Overlay (maxima 3 and 5); 11 ResetTime; 20-23 Replace rows of their own groups for slows,
// stuns and knock-backs; 21 the mark (maximum 7); 30-35 rows showing effects 1-4, 1 and 2; 50 poison.
inline const char* kBuffRows = R"([
  {"Id": 1, "BuffType": 1, "Priority": 2, "AddRule": "Replace"},
  {"Id": 2, "BuffType": 1, "Priority": 1, "AddRule": "Replace"},
  {"Id": 3, "BuffType": 1, "Priority": 2, "AddRule": "Replace"},
  {"Id": 4, "BuffType": 4, "Priority": 0, "AddRule": "Replace"},
  {"Id": 10, "BuffType": 10, "AddRule": "Overlay", "MaxOverlayCount": 3},
  {"Id": 11, "BuffType": 11, "AddRule": "ResetTime", "MaxOverlayCount": 1},
  {"Id": 12, "BuffType": 12, "AddRule": "Overlay", "MaxOverlayCount": 5},
  {"Id": 20, "BuffType": 20, "AddRule": "Replace"},
  {"Id": 21, "BuffType": 21, "AddRule": "Overlay", "MaxOverlayCount": 7},
  {"Id": 22, "BuffType": 22, "AddRule": "Replace"},
  {"Id": 23, "BuffType": 23, "AddRule": "Replace"},
  {"Id": 30, "BuffType": 30, "AddRule": "Replace", "EffectId": 1},
  {"Id": 31, "BuffType": 31, "AddRule": "Replace", "EffectId": 2},
  {"Id": 32, "BuffType": 32, "AddRule": "Replace", "EffectId": 3},
  {"Id": 33, "BuffType": 33, "AddRule": "Replace", "EffectId": 4},
  {"Id": 34, "BuffType": 34, "AddRule": "Replace", "EffectId": 1},
  {"Id": 35, "BuffType": 35, "AddRule": "Replace", "EffectId": 2},
  {"Id": 50, "BuffType": 50, "AddRule": "Replace"}])";

// Effects 1 and 2 share Type 1 (priorities 5 and 3), 3 is alone in Type 2, 4 shares Type 1 at
// priority 5.
inline const char* kEffectRows = R"([
  {"Id": 1, "Type": 1, "Priority": 5, "EffectColor": "FF0000FF"},
  {"Id": 2, "Type": 1, "Priority": 3, "EffectModel": "fx_ice", "AttachPos": "Head"},
  {"Id": 3, "Type": 2, "Priority": 1, "EffectColor": "0000FFFF", "EffectModel": "fx_poison", "AttachPos": "Foot"},
  {"Id": 4, "Type": 1, "Priority": 5, "EffectModel": "fx_fire", "AttachPos": "Rotate"}])";

inline std::shared_ptr<Config> BuffTestTables(const char* buffRows = kBuffRows) {
  TableFileBuilder builder;
  builder.Add("Buff", ParseTableJson(buffRows, "Buff"), "Buff");
  builder.Add("Effect", ParseTableJson(kEffectRows, "Effect"), "Effect");
  builder.Add("Common", ParseTableJson(R"([{"CritValue": 1.5}])", "Common"), "Common");
  return Config::Load(builder.Finish());
}

inline std::shared_ptr<Variable> FloatVar(float value) {
  auto variable = std::make_shared<Variable>();
  variable->valueType = ValueType::Float;
  variable->floatV = value;
  return variable;
}

struct Entry {
  BuffAttrType type;
  float value = 0;
};

inline std::shared_ptr<BuffArgs> Args(std::int32_t id, float seconds, std::initializer_list<Entry> entries = {}) {
  auto args = std::make_shared<BuffArgs>();
  args->id = id;
  args->duration = FloatVar(seconds);
  for (const Entry& e : entries) {
    auto attr = std::make_shared<BuffAttr>();
    attr->buffAttrType = e.type;
    attr->value = FloatVar(e.value);
    args->buffAttrs.Add(attr);
  }
  return args;
}

class BuffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    RegisterBuffUnitLinks();
    battle = Battle::Create(BattleInfo{});
    battle->battleInfo.powerSave = true;  // no floating damage numbers
    battle->config = BuffTestTables();
    ASSERT_NE(battle->config, nullptr);
    battle->battleProperty = std::make_shared<BattleProperty>(battle->config);
  }
  void TearDown() override {
    units_.clear();
    battle.reset();
    engine::App::Reset();
  }

  std::shared_ptr<Monster> MakeMonster() {
    auto monster = std::make_shared<Monster>(battle, nullptr, 0);
    monster->monsterDef = std::make_shared<MonsterDefine>();
    monster->monsterDef->MoveSpeed = 2;
    monster->Unit::Init();
    monster->ResetSpd();
    monster->life = core::BigInteger(1'000'000);
    units_.push_back(monster);
    return monster;
  }
  std::shared_ptr<God> MakeGod() {
    auto god = std::make_shared<God>(battle, 1);
    god->Unit::Init();
    god->attackPower = core::BigInteger(1000);
    units_.push_back(god);
    return god;
  }
  // A tower whose critical chance is crit.
  std::shared_ptr<Tower> MakeTower(float crit = 0) {
    auto tower = std::make_shared<Tower>(battle, 1, 0);
    tower->Unit::Init();
    tower->towerDef = std::make_shared<TowerDefine>();
    tower->towerDef->Crit = crit;
    tower->attackPower = core::BigInteger(1000);
    units_.push_back(tower);
    return tower;
  }

  // One battle step as far as buffs see it: the timer, then every unit's update.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      battle->battleTimer->Update();
      for (const auto& unit : units_) unit->Update();
    }
  }

  std::shared_ptr<Battle> battle;
  engine::ConsoleCapture console;

 private:
  std::vector<std::shared_ptr<Unit>> units_;
};
