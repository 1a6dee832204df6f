// Skills and projectiles driven from real Lua: a skill built on a record whose configuration
// is cached, its finder and events, and a projectile fired from script reporting to it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/battle.h"
#include "battle/bindings.h"
#include "battle/skills/skill_cfg.h"
#include "battle/skills/skill_cfg_reader.h"
#include "lua_chunk.h"
#include "platform/engine/app.h"
#include "platform/lua/binding.h"
#include "table/bindings.h"
#include "table/records/skill_define.h"

namespace {

// Gives each test a new Lua machine with the battle and table bindings, plus one skill record as
// the global "record".
class SkillScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    // Both binding sets enter the global registry before the Vm is built. Keep this order: the
    // script uses names such as Battle and BulletDefine without loading anything itself.
    engine::lua::Registry::Global().Use("battle", RegisterBattleBindings);
    engine::lua::Registry::Global().Use("table", RegisterTableBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
    auto record = std::make_shared<SkillDefine>();
    record->Id = 5;
    record->Cfg = "Skills/shot.abi";
    record->SkillArgs1 = {2.5f};
    // Filling the cache by hand lets record.ActiveSkillCfg answer without a file; the .abi name is
    // still needed to pass its extension check.
    record->spellCfg = ParseActiveSkillCfg(R"({"cd": {"valueType": 1, "floatV": 0.5},
        "targetFinder": {"findTargetType": 3, "findArgs": {"range": {"valueType": 1, "floatV": 3},
        "count": {"valueType": 0, "intV": 1}}}})",
                                           record->Cfg);
    vm_->Globals().Set("record", record);
  }
  void TearDown() override {
    // The Vm can still hold the record and objects the script made, so it is destroyed before the
    // engine state is reset.
    vm_.reset();
    engine::App::Reset();
  }

  std::unique_ptr<engine::lua::Vm> vm_;
};

TEST_F(SkillScriptTest, ScriptsBuildSkillsFindTargetsAndHearProjectileHits) {
  // The skill starts with the configured cooldown of 0.5 and is not valid until cd is 0; IsValid
  // then also fills targets with the monster, one unit away and within the range of 3. The
  // OnBulletHit handler must be added before the EmptyBullet is made, because the bullet hits and
  // dies while being constructed. "1:0" means one report, with one unit hit and zero jumps.
  EXPECT_EQ(testsupport::ChunkText(*vm_, R"(
    local battle = Battle(BattleInfo())
    local tower = Tower(battle, 1)
    local monster = Monster(battle, nil)
    monster.pos = Engine.Vector3(1, 0, 0)
    battle.monsters:Add(monster)

    local cfg = record.ActiveSkillCfg
    assert(cfg.skillTriggleType == SkillTriggleType.Cd and cfg.cd:GetFloatValue() == 0.5)
    assert(cfg.targetFinder.findTargetType == FindTargetType.Find)
    local skill = ActiveSkill(tower, record)
    assert(skill.cd == 0.5 and skill.Level == 1 and skill:SkillArgs(1) == 2.5)
    assert(not skill:IsValid())
    skill.cd = 0
    assert(skill:IsValid() and skill.targets[0] == monster)

    local seen = {}
    skill.OnBulletHit:Add(function(bullet, units, jumps) seen[#seen + 1] = units.Count .. ':' .. jumps end)
    local define = BulletDefine()
    define.BulletType = BulletType.EmptyBullet
    local shot = EmptyBullet(tower, monster, skill, define)
    assert(shot.IsDead)
    return table.concat(seen, ',')
  )"),
            "1:0");
}

}  // namespace
