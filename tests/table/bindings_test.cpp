// The record types in scripts: every column and derived list by name, rows by reference, the
// enumerations as tables of integers.
#include "table/bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/files.h"
#include "platform/lua/binding.h"
#include "table/config.h"
#include "table/table_schema.h"
#include "lua_chunk.h"

namespace {

using engine::lua::Registry;

// Gives each test its own VM and its own loaded configuration, so scripts work on real rows from
// the fixture file.
class TableBindingsTest : public ::testing::Test {
 protected:
  static std::unique_ptr<engine::lua::Vm> MakeVm() {
    // The bindings are put into the process-wide registry before the VM is built, so the new VM
    // can know the record types.
    Registry::Global().Use("table", RegisterTableBindings);
    return std::make_unique<engine::lua::Vm>();
  }

  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }

  std::unique_ptr<engine::lua::Vm> vm_ = MakeVm();
  // Load can yield null, so a test has to check config_ before using it.
  std::shared_ptr<Config> config_ = Config::Load(core::ReadFileBytes(RM_REGISTRY_FIXTURE));
};

// Looks the binding up by the C++ type and then walks the schema, so a column added to a schema
// without a matching script field fails here. An ASSERT in this helper returns only from the
// helper: the test goes on with the next record type.
template <typename R>
void ExpectEveryColumnIsAField() {
  const auto& schema = R::Schema();
  const engine::lua::TypeBinding* binding = Registry::Global().Find(typeid(R));
  ASSERT_NE(binding, nullptr) << schema.Name();
  EXPECT_EQ(binding->name, schema.Name());
  for (std::uint32_t i = 0; i < schema.ColumnCount(); ++i) {
    const auto* member = binding->FindMember(schema.ColumnAt(i).Name());
    ASSERT_NE(member, nullptr) << schema.Name() << "." << schema.ColumnAt(i).Name();
    // Scripts may assign to columns, so a read-only member would be an error even if its name is
    // right.
    EXPECT_FALSE(member->ReadOnly()) << schema.Name() << "." << schema.ColumnAt(i).Name();
  }
}

TEST_F(TableBindingsTest, EveryRecordTypeShowsEveryColumn) {
  ExpectEveryColumnIsAField<BlessingDefine>();
  ExpectEveryColumnIsAField<BuffDefine>();
  ExpectEveryColumnIsAField<BulletDefine>();
  ExpectEveryColumnIsAField<BulletParam>();
  ExpectEveryColumnIsAField<CommonDefine>();
  ExpectEveryColumnIsAField<EffectDefine>();
  ExpectEveryColumnIsAField<MonsterDefine>();
  ExpectEveryColumnIsAField<EnemyGroupDefine>();
  ExpectEveryColumnIsAField<GodDefine>();
  ExpectEveryColumnIsAField<GodSkinDefine>();
  ExpectEveryColumnIsAField<LevelChallengeDefine>();
  ExpectEveryColumnIsAField<LevelWorldDefine>();
  ExpectEveryColumnIsAField<LevelWorldMapDefine>();
  ExpectEveryColumnIsAField<ModelDefine>();
  ExpectEveryColumnIsAField<ModularUnlockDefine>();
  ExpectEveryColumnIsAField<RuneDefine>();
  ExpectEveryColumnIsAField<SkillDefine>();
  ExpectEveryColumnIsAField<TechDefine>();
  ExpectEveryColumnIsAField<TechCardUpgradeDefine>();
  ExpectEveryColumnIsAField<TowerDefine>();
  ExpectEveryColumnIsAField<TowerAdditionAllDefine>();
  ExpectEveryColumnIsAField<TowerAdditionLevelDefine>();
  ExpectEveryColumnIsAField<TowerCardDefine>();
  ExpectEveryColumnIsAField<TowerCardUpgradeDefine>();
  ExpectEveryColumnIsAField<TowerUpgradeDefine>();
  ExpectEveryColumnIsAField<UnitsDefine>();
}

TEST_F(TableBindingsTest, ScriptsReadAndChangeTheRegistrysRows) {
  ASSERT_NE(config_, nullptr);
  vm_->Globals().Set("towerDef", config_->GetTowerByType(1101));
  vm_->Globals().Set("monsterDef", config_->GetMonsterById(102));
  vm_->Globals().Set("bulletDef", config_->GetBulletById(7));
  vm_->Globals().Set("group", config_->GetEnemyGroupById(1001));
  vm_->Globals().Set("level", config_->GetTowerUpgradeByLevel(1));
  vm_->Globals().Set("unlock", config_->GetModularUnlockById(14));

  // Lists count from 0 in scripts: Skill[0] is the first entry and Count is 1.
  EXPECT_EQ(Run("return towerDef.Name .. ' ' .. towerDef.Type .. ' ' .. towerDef.Skill[0] .. ' ' .. towerDef.Skill.Count"),
            "Archer 1101 301 1");
  // Lua's tostring writes "true", whereas a boolean returned from the chunk itself becomes "True"
  // through ToText, as in the comparisons below.
  EXPECT_EQ(Run("return tostring(monsterDef.Rainbow) .. ' ' .. monsterDef.Flag .. ' ' .. monsterDef.MoveSpeed"), "true 2 2.0");
  EXPECT_EQ(Run("return bulletDef.BulletParam.Speed .. ' ' .. bulletDef.BulletType"), "12.5 4");
  EXPECT_EQ(Run("return bulletDef.BulletType == BulletType.TrackParabola"), "True");
  // With indices from 0, [1][1] is the second entry of the second list, and Count 2 makes that the
  // last list.
  EXPECT_EQ(Run("return group.troopList[1][1] .. ' ' .. group.troopList.Count"), "3 2");
  // 1.5e20 is beyond a 64-bit integer, whose limit is about 9.2e18, so the value must reach the
  // script in a wider type and print all its digits.
  EXPECT_EQ(Run("return tostring(level.MLevels[2])"), "150000000000000000000");
  // In Lua, "a and b" yields b when a holds, so one result checks both the comparison and the
  // number 13.
  EXPECT_EQ(Run("return unlock.UnlockType == UnlockType.RainbowTime and UnlockType.RainbowTime"), "13");
  // Adding one member from each of six enumerations shows that they are plain numbers. A missing
  // name would be nil and make the addition raise an error.
  EXPECT_EQ(Run("return AttType.CritValue + AddRule.ResetTime + AtkKind.Mage + AttachPos.Rotate + BuffType.AllCritValue + "
                "MoveType.Fly"),
            "12");

  // Rows and their lists and nested records are the registry's own.
  Run("towerDef.Range = 9.5  towerDef.Skill:Add(77)  bulletDef.BulletParam.Speed = 3  monsterDef.Name = 'Vampire'");
  // The values are read back through the configuration, not through the script. The integer 3
  // assigned to Speed arrives as 3.0f, and Add puts 77 behind the existing 301.
  EXPECT_EQ(config_->GetTowerByType(1101)->Range, 9.5f);
  EXPECT_EQ(config_->GetTowerByType(1101)->Skill.Items(), (std::vector<std::int32_t>{301, 77}));
  EXPECT_EQ(config_->GetBulletById(7)->BulletParam.Speed, 3.0f);
  EXPECT_EQ(config_->GetMonsterById(102)->Name, "Vampire");
  vm_->Globals().Set("again", config_->GetTowerByType(1101));
  // rawequal bypasses any equality metamethod, so handing over the same row twice must give the
  // script the very same object.
  EXPECT_EQ(Run("return rawequal(towerDef, again)"), "True");
}

}  // namespace
