// Config::Instance over the package store with the demo game's Config.bin, and what the demo
// tables hold.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/files.h"
#include "package/package_builder.h"
#include "package/package_loader.h"
#include "package/package_sources.h"
#include "package_fixtures.h"
#include "platform/engine/console.h"
#include "table/config.h"
#include "table/config_error.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

namespace {

using Halvern::PackageLoader;

// The file is read on the first call and the same bytes are handed out by reference from then on,
// so a test that alters them must work on its own copy.
const core::Bytes& DemoConfigBin() {
  static const core::Bytes bytes = core::ReadFileBytes(RM_DEMO_CONFIG_BIN);
  return bytes;
}

// Packages holding one content file besides Config.bin (if given), with the loader pointed at
// them.
void BuildPackages(const testsupport::TempDir& dir, const core::Bytes* configBin) {
  Halvern::PackageSources sources;
  sources.AddBytes("Locales/en.json", core::ToBytes("{}"));
  if (configBin) sources.AddBytes("Config.bin", *configBin);
  Halvern::PackageBuilder::Build(sources, dir.Path(), {"1.0.0", "1.0.0", ""});
  // The loader's manifest is static, so the one of the previous packages could outlast the change
  // of root; it is dropped before the root moves.
  PackageLoader::PackageManifest = nullptr;
  PackageLoader::SetPackageRoot((dir / "Packages").string());
}

// The only test that touches the process-wide instance: once loaded it stays.
TEST(ConfigInstance, LoadsThroughThePackageStoreOnceAGoodFileIsThere) {
  testsupport::SaltScope salt(testsupport::kTestSalt);
  testsupport::TempDir dir;

  BuildPackages(dir, nullptr);
  EXPECT_THROW(Config::Instance(), ConfigError);

  // A good header over bad content: the load throws and publishes nothing.
  TableFileBuilder duplicate;
  // Both rows have the key Type 5. The file itself is well formed, so the load gets past the
  // header and fails where the Tower rows are indexed.
  duplicate.Add("Tower", ParseTableJson(R"([{"Type": 5}, {"Type": 5}])", "Tower"), "Tower");
  const core::Bytes duplicateKey = duplicate.Finish();
  BuildPackages(dir, &duplicateKey);
  EXPECT_THROW(Config::Instance(), ConfigError);

  core::Bytes damaged = DemoConfigBin();
  // Flipping one bit of the copy guarantees a changed byte whatever it held. Unlike the two cases
  // before, a file that fails its header check gives null and one console line, not an exception.
  damaged[damaged.size() / 2] ^= 0x40;
  BuildPackages(dir, &damaged);
  {
    engine::ConsoleCapture console;
    EXPECT_EQ(Config::Instance(), nullptr);
    EXPECT_EQ(console.Count("combin file crack!"), 1u);
  }

  BuildPackages(dir, &DemoConfigBin());
  engine::ConsoleCapture console;
  const std::shared_ptr<Config> config = Config::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(Config::Instance(), config) << "loaded once, then kept";
  EXPECT_EQ(config->Tower.Count(), 9u);
  EXPECT_TRUE(console.Lines().empty());

  // The store is back in the state that made the first call throw, so getting the same pointer
  // shows that a loaded instance is returned without needing Config.bin there.
  BuildPackages(dir, nullptr);
  EXPECT_EQ(Config::Instance(), config) << "never reloaded";
  // The root is static and outlives dir, so it must not keep naming this test's directory.
  PackageLoader::SetPackageRoot("");
}

// What the demo game needs of its tables, and that every row refers to rows that exist.
TEST(DemoTables, HoldACompleteGameWhoseReferencesResolve) {
  engine::ConsoleCapture console;
  const auto config = Config::Load(DemoConfigBin());
  ASSERT_NE(config, nullptr);
  // A streamed message is evaluated only when its check fails, so front() is not reached while the
  // list is empty.
  EXPECT_TRUE(console.Lines().empty()) << console.Lines().front().text;

  std::size_t towersOfKind[3] = {};
  for (const auto& tower : config->Tower) {
    // KindIndex gives 0 for Kind 1, 1 for Kind 2 and 2 for everything else, so the index stays
    // within the three counters. A Kind of 4 would be counted with Kind 3, which is why the range
    // is checked by itself below.
    ++towersOfKind[tower->KindIndex()];
    EXPECT_GE(tower->Kind, 1);
    EXPECT_LE(tower->Kind, 3);
    EXPECT_GE(tower->AttackFix, 0.001f);
    EXPECT_NE(config->GetModelByModel(tower->Model), nullptr) << tower->Type;
    for (const std::int32_t skill : tower->Skill) EXPECT_NE(config->GetSkillById(skill), nullptr) << tower->Type;
    EXPECT_NE(config->GetTowerCardByUpgradeType(tower->UpgradeType), nullptr) << tower->Type;
    for (const auto& level : config->TowerUpgrade) {
      // With 22 values a ComposeLevel of 22 passes and 23 fails. A negative level turns into a
      // huge unsigned number in the cast and fails as well.
      EXPECT_LE(static_cast<std::size_t>(tower->ComposeLevel), level->MLevels.Count()) << tower->Type;
    }
  }
  for (const std::size_t count : towersOfKind) EXPECT_GE(count, 3u);
  // Fewer than 22 would mean that a text among MLevel1 to MLevel22 did not parse, because the list
  // ends at the first bad one.
  for (const auto& level : config->TowerUpgrade) EXPECT_EQ(level->MLevels.Count(), 22u) << level->Level;

  std::size_t regularMonsters = 0;
  for (const auto& monster : config->Monster) {
    regularMonsters += monster->Id != 56 && monster->Id != 57;
    EXPECT_NE(config->GetModelByModel(monster->Model), nullptr) << monster->Id;
    for (const std::int32_t skill : monster->Skill) EXPECT_NE(config->GetSkillById(skill), nullptr) << monster->Id;
  }
  EXPECT_GE(regularMonsters, 6u);
  EXPECT_NE(config->GetMonsterById(56), nullptr) << "bonus monsters";
  EXPECT_NE(config->GetMonsterById(57), nullptr);

  EXPECT_GE(config->God.Count(), 2u);
  for (const auto& god : config->God) {
    for (const std::int32_t skill : god->Skills) EXPECT_NE(config->GetSkillById(skill), nullptr) << god->Id;
    for (const std::int32_t blessing : {god->Blessing1, god->Blessing2, god->Blessing3}) {
      EXPECT_NE(config->GetBlessingById(blessing), nullptr) << god->Id;
    }
    for (const std::int32_t skin : god->Skins) EXPECT_NE(config->GetGodSkinById(skin), nullptr) << god->Id;
    EXPECT_FALSE(god->CDLevel.Empty()) << god->Id;
  }
  for (const std::int32_t summoned : {300, 1104}) EXPECT_NE(config->GetSkillById(summoned), nullptr);
  EXPECT_NE(config->GetBuffById(21), nullptr) << "the mark buff";
  for (const auto& buff : config->Buff) {
    // An EffectId of 0 stands for no effect; looking it up could write an error line and break the
    // console check at the end.
    if (buff->EffectId != 0) {
      EXPECT_NE(config->GetEffectById(buff->EffectId), nullptr) << buff->Id;
    }
  }
  EXPECT_GE(config->Bullet.Count(), 3u);

  // One campaign world of ten levels on two maps, each with ten waves of existing groups.
  std::set<std::int32_t> maps;
  ASSERT_EQ(config->LevelWorld.Count(), 10u);
  for (const auto& level : config->LevelWorld) {
    maps.insert(level->MapId);
    ASSERT_EQ(level->Levels.Count(), 10u) << level->Id;
    for (const std::int32_t group : level->Levels) EXPECT_NE(config->GetEnemyGroupById(group), nullptr) << level->Id;
    EXPECT_EQ(level->AdditionHp.Count(), 10u) << level->Id;
  }
  EXPECT_EQ(maps.size(), 2u);
  for (const std::int32_t map : maps) {
    const auto grid = config->GetLevelWorldMapById(map);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->MapStr.Count(), static_cast<std::size_t>(grid->SizeX * grid->SizeY)) << map;
    EXPECT_TRUE(grid->MapStr.Contains(8) && grid->MapStr.Contains(9)) << "a start and an end on map " << map;
  }
  EXPECT_EQ(config->LevelChallenge.Count(), 2u);
  for (const auto& challenge : config->LevelChallenge) {
    EXPECT_NE(config->GetEnemyGroupById(challenge->EnemyGroup), nullptr) << challenge->Id;
    EXPECT_NE(config->GetLevelWorldMapById(challenge->MapId), nullptr) << challenge->Id;
  }
  for (const auto& group : config->EnemyGroup) {
    for (const auto& troop : group->troopList) {
      // The count is asserted first because troop[0], the monster id, is read next.
      ASSERT_EQ(troop.Count(), 4u) << group->Id;
      EXPECT_NE(config->GetMonsterById(troop[0]), nullptr) << group->Id;
    }
  }

  for (const std::int32_t rune : {3, 10, 11, 12, 13, 14, 15, 16, 17}) EXPECT_NE(config->GetRuneById(rune), nullptr);
  for (const std::int32_t tech : {10, 11, 12}) EXPECT_NE(config->GetTechByType(tech), nullptr);
  EXPECT_NE(config->GetModularUnlockByUnlockType(UnlockType::RainbowTime), nullptr);
  ASSERT_EQ(config->Common.Count(), 1u);
  EXPECT_EQ(config->GetCommon()->RainbowTimeDropCD.Count(), 2u);
  EXPECT_GT(config->GetCommon()->CritValue, 1.0f);
  // The same capture has been running since before the load, so a lookup above that missed would
  // show here too.
  EXPECT_TRUE(console.Lines().empty()) << console.Lines().front().text;
}

}  // namespace
