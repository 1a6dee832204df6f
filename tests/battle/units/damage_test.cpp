// Damage from attack power, skill rate and critical hits; life, death and the reports.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "battle/base/battle_event.h"
#include "battle/battle.h"
#include "battle/map.h"
#include "battle/rules/battle_property.h"
#include "battle/spawn_mgr.h"
#include "battle/units/god.h"
#include "battle/units/lei_yun.h"
#include "battle/units/monster.h"
#include "battle/units/sword.h"
#include "battle/units/tower.h"
#include "fake_skills.h"
#include "platform/engine/app.h"
#include "unit_tables.h"

namespace {

using Report = std::tuple<std::int32_t, bool, std::string>;

// Sets up a tower with attack power 1000 and a critical factor of 1.5, facing a monster with 3000
// life. Each DamageEvent is kept in reports as unit id, whether it is a tower, and the amount as
// text.
class DamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    // The map starts empty, and a fake is made for whatever skill id a unit asks for. This has to
    // come before any unit is created; the .abi names in the Skill table are never opened.
    RegisterFakeSkills(std::make_shared<std::map<std::int32_t, std::shared_ptr<FakeSkill>>>());
    battle = Battle::Create(BattleInfo{});
    battle->config = UnitTables({
        {"Tower", R"([{"Type": 11, "Kind": 2, "ComposeLevel": 1, "UpgradeType": 5, "AttackFix": 1}])"},
        {"TowerUpgrade", "[" + UpgradeRow(1, {"1000"}) + "]"},
        {"Monster", R"([{"Id": 7, "MoveSpeed": 2, "HP": 1.5, "Gold": 2.5}])"},
        {"God", R"([{"Id": 3}])"},
        {"Skill", R"([{"Id": 300, "Cfg": "sword.abi"}, {"Id": 1104, "Cfg": "cloud.abi"}])"},
        {"Common", R"([{"CritValue": 1.5, "AttackADAddition": 2}])"},
    });
    battle->battleProperty = std::make_shared<BattleProperty>(battle->config);
    // Additions are in thousandths, so "2000" doubles the life. Both values must be set before
    // Monster::Create, which works out life and gold at that moment.
    battle->map->additionHp = core::List<std::string>{"2000"};
    battle->map->gold = "4";
    battle->Events().DamageEvent.Add([this](std::int32_t id, bool isTower, const core::BigInteger& value) {
      reports.emplace_back(id, isTower, value.ToString());
    });
    tower = Tower::Create(battle, 1, 11);
    monster = Monster::Create(battle, 7, nullptr);
  }
  void TearDown() override {
    // The links are global, so the fakes are removed here to keep them from reaching later tests.
    RegisterSkillLinks({});
    engine::App::Reset();
  }

  std::shared_ptr<Battle> battle;
  std::shared_ptr<Tower> tower;
  std::shared_ptr<Monster> monster;
  std::vector<Report> reports;
};

TEST_F(DamageTest, MonsterNumbersAtSpawn) {
  EXPECT_EQ(monster->life, 3000);  // trunc(1.5 × 1000) × 2000 ÷ 1000
  EXPECT_EQ(monster->maxLife, 3000);
  EXPECT_EQ(monster->gold, 10);  // trunc(2.5 × 1000) × 4 ÷ 1000
  EXPECT_FLOAT_EQ(monster->spd, 2);
}

TEST_F(DamageTest, WaveEntriesOfAdditionHp) {
  battle->map->additionHp = core::List<std::string>{"1", "3"};
  // Waves count from 1: wave 2 takes the second entry, "3". The product gives 4.5, which is cut to
  // 4.
  battle->spawnMgr->curWave = 2;
  EXPECT_EQ(Monster::Create(battle, 7, nullptr)->life, 4);  // 1500 × 3 ÷ 1000
  battle->spawnMgr->curWave = 3;  // no entry for wave 3
  EXPECT_THROW(Monster::Create(battle, 7, nullptr), std::invalid_argument);
  battle->map->additionHp = core::List<std::string>{"x"};
  EXPECT_THROW(Monster::Create(battle, 7, nullptr), std::invalid_argument);
}

// Life goes 3000, 1500, 750, 749. The last hit is 1000 × 0.001 = 1, and the reports carry the same
// amounts as the losses.
TEST_F(DamageTest, RateAndCriticalHit) {
  tower->DamageWithRate(monster, 1.5f, false);
  EXPECT_EQ(monster->life, 1500);
  tower->DamageWithRate(monster, 0.5f, true);  // 1000 × 0.5 × 1.5
  EXPECT_EQ(monster->life, 750);
  tower->DamageWithRate(monster, 0.0015f, false);  // counts as 0.001
  EXPECT_EQ(monster->life, 749);
  EXPECT_EQ(reports, (std::vector<Report>{{11, true, "1500"}, {11, true, "750"}, {11, true, "1"}}));
}

TEST_F(DamageTest, GodsAndCloudsNeverMultiplyTheirCriticalHits) {
  auto god = God::Create(battle, 3);
  god->attackPower = 1000;
  // The rate is a bonus on top of the full power: 1000 × (1 + 0.5) = 1500.
  god->attackPowerRate = 0.5f;
  god->range = 2.5f;
  god->DamageWithRate(monster, 1, true);
  EXPECT_EQ(monster->life, 1500);  // 1000 × 1.5, no critical factor
  // The cloud takes its share from the god's boosted power, 1500 × 0.5 = 750, and has the god's
  // range. Its hit takes the monster from 1500 to 750 even though it is flagged critical.
  auto cloud = LeiYun::Create(battle, god, 0.5f);
  EXPECT_EQ(cloud->AttackPower(), 750);
  EXPECT_FLOAT_EQ(cloud->range, 2.5f);
  cloud->DamageWithRate(monster, 1, true);
  EXPECT_EQ(monster->life, 750);
  // The god is credited as a god; the cloud is credited to nobody.
  EXPECT_EQ(reports, (std::vector<Report>{{3, false, "1500"}}));
}

TEST_F(DamageTest, SwordsAreCreditedToTheirTower) {
  auto sword = Sword::Create(battle, tower, 0.5f);
  EXPECT_EQ(sword->AttackPower(), 500);
  // 500 × 1.5 = 750, reported under the tower's id 11 and not under one of the sword's own.
  sword->DamageWithRate(monster, 1, true);
  EXPECT_EQ(monster->life, 2250);  // the tower's critical factor applies
  EXPECT_EQ(reports, (std::vector<Report>{{11, true, "750"}}));
}

TEST_F(DamageTest, DoubleAttackDoublesTheLossNotTheReport) {
  battle->Property().buffDoubleAttack = true;
  tower->DamageWithRate(monster, 1, false);
  // The loss is 2 × 1000, while the report below keeps the undoubled 1000. Totals built from the
  // event therefore don't include the doubling.
  EXPECT_EQ(monster->life, 1000);
  EXPECT_EQ(reports, (std::vector<Report>{{11, true, "1000"}}));
}

TEST_F(DamageTest, DeathAtZeroHappensOnce) {
  int deaths = 0;
  int kills = 0;
  // A death that is not a kill would add 100, so a final count of 1 proves a single call, with
  // true.
  monster->OnDead.Add([&deaths](bool killed) { deaths += killed ? 1 : 100; });
  battle->Events().KillEnemyEvent.Add([&kills] { ++kills; });
  tower->DamageWithRate(monster, 2, false);
  EXPECT_FALSE(monster->IsDead());
  tower->DamageWithRate(monster, 1, false);  // exactly 0
  EXPECT_TRUE(monster->IsDead());
  EXPECT_EQ(monster->life, 0);
  // Three hits are dealt but two reports are expected: a hit on a dead monster changes no life and
  // raises no event.
  tower->DamageWithRate(monster, 1, false);  // already dead: nothing
  EXPECT_EQ(monster->life, 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(DamageTest, HealingHasNoUpperClamp) {
  // The monster starts at its maxLife of 3000, so the result of 3500 lies above it.
  monster->ChangeLife(500, false);
  EXPECT_EQ(monster->life, 3500);
}

TEST_F(DamageTest, SpeedModifiersMultiply) {
  int changes = 0;
  monster->OnSpeedChanged.Add([&changes] { ++changes; });
  monster->spdBuffs.Add(-0.5f);
  monster->spdBuffs.Add(-0.5f);
  // 2 × 0.5 × 0.5 = 0.5; adding the modifiers up would have stopped the monster. ResetSpd starts
  // again from the base speed, so removing one modifier gives 2 × 0.5 = 1. Editing the list raises
  // no event, hence two changes for three edits.
  monster->ResetSpd();
  EXPECT_FLOAT_EQ(monster->spd, 0.5f);
  monster->spdBuffs.RemoveAt(0);
  monster->ResetSpd();
  EXPECT_FLOAT_EQ(monster->spd, 1);
  EXPECT_EQ(changes, 2);
}

}  // namespace
