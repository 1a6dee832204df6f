// The registry: lookups over a file written by ravelmoor-table, their error lines, the load
// failures that publish nothing, and the derivations after loading.
#include "table/config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/files.h"
#include "platform/engine/console.h"
#include "table/config_error.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Every call reads the file and loads a new registry, so a test may change rows or clear tables
// without touching the next. Load gives null on a failed header check; throwing here lets the
// tests use the result without checking it.
std::shared_ptr<Config> LoadFixture() {
  const auto config = Config::Load(core::ReadFileBytes(RM_REGISTRY_FIXTURE));
  if (!config) throw std::runtime_error("the registry fixture fails its header check");
  return config;
}

// A table file from {table name, JSON rows} pairs.
core::Bytes FileOf(const std::vector<std::pair<std::string, std::string>>& tables) {
  // Tables are added in the order given, and an empty list yields a file with no tables, which
  // Load accepts.
  TableFileBuilder builder;
  for (const auto& [name, rows] : tables) builder.Add(name, ParseTableJson(rows, name), name);
  return builder.Finish();
}

std::vector<std::int32_t> Values(const core::List<std::int32_t>& list) { return list.Items(); }

TEST(Config, FixtureAnswersEveryLookupWithTheRegistrysOwnRows) {
  engine::ConsoleCapture console;
  const auto config = LoadFixture();

  EXPECT_EQ(config->GetBlessingById(2)->AttType, AttType::CD);
  EXPECT_EQ(config->GetBuffById(21)->AddRule, AddRule::Overlay);
  const auto bullet = config->GetBulletById(7);
  EXPECT_EQ(bullet->BulletType, BulletType::TrackParabola);
  EXPECT_EQ(bullet->BulletParam.Speed, 12.5f);
  EXPECT_EQ(bullet->BulletParam.LifeTime, 3.0f);
  EXPECT_EQ(config->GetEffectById(5)->AttachPos, AttachPos::Foot);
  EXPECT_EQ(config->GetMonsterById(102)->Flag, 2);
  EXPECT_EQ(config->GetMonsterById(101)->Flag, 1) << "the column's default";
  EXPECT_EQ(config->GetEnemyGroupById(1004)->Seq, 4);
  EXPECT_EQ(config->GetGodById(6)->AtkKind, AtkKind::Mage);
  EXPECT_EQ(config->GetGodSkinById(61)->Model, "god_ember_cinder");
  EXPECT_EQ(config->GetLevelChallengeById(103)->AwardBuffType, BuffType::AllCritValue);
  EXPECT_EQ(config->GetLevelWorldById(2)->Gold, "3");
  EXPECT_EQ(Values(config->GetLevelWorldMapById(1)->MapStr), (std::vector<std::int32_t>{8, 3, 9, 0, 1, 0}));
  EXPECT_EQ(config->GetModelByModel("slime")->Head, 0.8f);
  EXPECT_EQ(config->GetModelByModel("Slime")->Head, 8.0f) << "model names are case-sensitive";
  EXPECT_EQ(config->GetModularUnlockById(14)->PveId, 5);
  EXPECT_EQ(config->GetModularUnlockByUnlockType(UnlockType::RainbowTime)->Id, 14);
  EXPECT_EQ(config->GetRuneById(13)->Value, 0.05f);
  EXPECT_EQ(config->GetSkillById(601)->Sfx, "sfx_flame");
  EXPECT_TRUE(config->GetTechByType(10)->DescValueInt);
  EXPECT_EQ(config->GetTechCardUpgradeByLevel(1)->Cost, 50);
  EXPECT_EQ(config->GetTowerByType(1301)->AttackFix, 0.5f);
  EXPECT_EQ(config->GetTowerByType(1101)->TargetFlag, 3) << "the column's default";
  EXPECT_EQ(config->GetTowerAdditionAllById(5)->AdditionHero, 0.1f);
  EXPECT_EQ(config->GetTowerAdditionLevelById(2)->Level, 5);
  EXPECT_EQ(config->GetTowerCardByUpgradeType(11)->ItemId, 5011);
  EXPECT_EQ(config->GetTowerCardUpgradeById(3)->TowerLevelMax, 10);
  EXPECT_EQ(config->GetTowerUpgradeByLevel(1)->CostGold16, "9000");
  EXPECT_EQ(config->GetUnitsById(2)->Unit, "M");

  // Two Common rows: the first holds the settings.
  ASSERT_EQ(config->Common.Count(), 2u);
  EXPECT_EQ(config->GetCommon()->CritValue, 1.5f);
  EXPECT_EQ(Values(config->GetCommon()->RainbowTimeDropCD), (std::vector<std::int32_t>{600, 1200}));
  // Tables keep file order.
  ASSERT_EQ(config->LevelChallenge.Count(), 2u);
  EXPECT_EQ(config->LevelChallenge[0]->Id, 103);
  EXPECT_EQ(config->LevelChallenge[1]->Id, 101);

  // The same row object every time; a change made by one user is seen by the next.
  EXPECT_EQ(config->GetBuffById(21), config->GetBuffById(21));
  EXPECT_EQ(config->GetBuffById(21), config->Buff[0]);
  config->GetBuffById(21)->MaxOverlayCount = 7;
  EXPECT_EQ(config->GetBuffById(21)->MaxOverlayCount, 7);
  // Loading the fixture writes lines about its bad attack texts, so the console is not empty here.
  // The lookups' miss lines all contain the word failed, and that is what is counted.
  EXPECT_EQ(console.Count("failed"), 0u);
}

TEST(Config, MissingKeysWriteTheLookupsOwnLineAndGiveNoRow) {
  // Loaded outside the captures below, so that its own lines about bad attack texts are not
  // counted as a lookup's.
  const auto config = LoadFixture();
  // The lookups return different row types, so each is wrapped in a closure that only tells
  // whether the row is null. An enum key appears in the line by its name, as Shop does, or as a
  // number when no name fits, as with 77.
  const struct {
    std::function<bool()> lookupIsNull;
    const char* line;
  } cases[] = {
      {[&] { return !config->GetBlessingById(99); }, "GetBlessingById failed, Id: 99"},
      {[&] { return !config->GetBuffById(-3); }, "GetBuffById failed, Id: -3"},
      {[&] { return !config->GetBulletById(99); }, "GetBulletById failed, Id: 99"},
      {[&] { return !config->GetEffectById(99); }, "GetEffectById failed, Id: 99"},
      {[&] { return !config->GetMonsterById(99); }, "GetMonsterById failed, Id: 99"},
      {[&] { return !config->GetEnemyGroupById(99); }, "GetEnemyGroupById failed, Id: 99"},
      {[&] { return !config->GetGodById(99); }, "GetGodById failed, Id: 99"},
      {[&] { return !config->GetGodSkinById(99); }, "GetGodSkinById failed, Id: 99"},
      {[&] { return !config->GetLevelChallengeById(99); }, "GetLevelChallengeById failed, Id: 99"},
      {[&] { return !config->GetLevelWorldById(99); }, "GetLevelWorldById failed, Id: 99"},
      {[&] { return !config->GetLevelWorldMapById(99); }, "GetLevelWorldMapById failed, Id: 99"},
      {[&] { return !config->GetModelByModel("SLIME"); }, "GetModelByModel failed, Model: SLIME"},
      {[&] { return !config->GetModularUnlockById(99); }, "GetModularUnlockById failed, Id: 99"},
      {[&] { return !config->GetModularUnlockByUnlockType(UnlockType::Shop); },
       "GetModularUnlockByUnlockType failed, UnlockType: Shop"},
      {[&] { return !config->GetModularUnlockByUnlockType(static_cast<UnlockType>(77)); },
       "GetModularUnlockByUnlockType failed, UnlockType: 77"},
      {[&] { return !config->GetRuneById(99); }, "GetRuneById failed, Id: 99"},
      {[&] { return !config->GetSkillById(99); }, "GetSkillById failed, Id: 99"},
      {[&] { return !config->GetTechByType(99); }, "GetTechByType failed, Type: 99"},
      {[&] { return !config->GetTechCardUpgradeByLevel(99); }, "GetTechCardUpgradeByLevel failed, Level: 99"},
      {[&] { return !config->GetTowerByType(99); }, "GetTowerByType failed, Type: 99"},
      {[&] { return !config->GetTowerAdditionAllById(99); }, "GetTowerAdditionAllById failed, Id: 99"},
      {[&] { return !config->GetTowerAdditionLevelById(99); }, "GetTowerAdditionLevelById failed, Id: 99"},
      {[&] { return !config->GetTowerCardByUpgradeType(99); }, "GetTowerCardByUpgradeType failed, UpgradeType: 99"},
      {[&] { return !config->GetTowerCardUpgradeById(99); }, "GetTowerCardUpgradeById failed, Id: 99"},
      {[&] { return !config->GetTowerUpgradeByLevel(99); }, "GetTowerUpgradeByLevel failed, Level: 99"},
      {[&] { return !config->GetUnitsById(99); }, "GetUnitsById failed, Id: 99"},
  };
  for (const auto& c : cases) {
    // A new capture per case makes the count of one line belong to that lookup alone.
    engine::ConsoleCapture console;
    EXPECT_TRUE(c.lookupIsNull()) << c.line;
    const auto lines = console.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines[0].type, engine::ConsoleType::Error);
    EXPECT_EQ(lines[0].text, std::string("[Error] ") + c.line);
  }

  engine::ConsoleCapture console;
  const auto fallback = std::make_shared<TowerDefine>();
  // On a miss the caller gets back the very object it passed in; on a hit, as with 1101, the
  // default is ignored.
  EXPECT_EQ(config->GetTowerByType(99, fallback), fallback);
  EXPECT_EQ(config->GetTowerByType(1101, fallback)->Name, "Archer");
  EXPECT_TRUE(console.Lines().empty()) << "a given default is not an error";
}

TEST(Config, EmptyBodyLoadsEveryTableEmpty) {
  engine::ConsoleCapture console;
  // A valid header over no tables is a good load: the tables and the index of tower lines are
  // empty, and GetCommon, with no row to give, returns null and writes a line.
  const auto config = Config::Load(FileOf({}));
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->Tower.Empty());
  EXPECT_TRUE(config->Common.Empty());
  EXPECT_EQ(config->towerUpgradeType.Count(), 0u);
  EXPECT_EQ(config->GetCommon(), nullptr);
  EXPECT_EQ(console.Count("[Error] GetCommon failed, no Common row"), 1u);
}

TEST(Config, BadContentFailsTheLoad) {
  // Duplicates are refused for number keys, text keys and the second key of ModularUnlock. Seq
  // picks one of ten wave slots, so 0 and 11 are just outside the range. Troop texts fail on a
  // letter, on an empty last entry and on a number too large for 32 bits.
  const struct {
    std::vector<std::pair<std::string, std::string>> tables;
    const char* message;
  } cases[] = {
      {{{"Tower", R"([{"Type": 5}, {"Type": 6}, {"Type": 5}])"}}, "table Tower holds Type 5 more than once"},
      {{{"Model", R"([{"Model": "a"}, {"Model": "a"}])"}}, "table Model holds Model a more than once"},
      {{{"ModularUnlock", R"([{"Id": 1, "UnlockType": "Rune"}, {"Id": 2, "UnlockType": "Rune"}])"}},
       "table ModularUnlock holds UnlockType Rune more than once"},
      {{{"LevelWorld", R"([{"Id": 1, "Style": 4}])"}, {"EnemyGroup", R"([{"Id": 9, "Style": 4, "Seq": 11}])"}},
       "enemy group 9 has Seq 11 for level 1"},
      {{{"LevelWorld", R"([{"Id": 1, "Style": 4}])"}, {"EnemyGroup", R"([{"Id": 9, "Style": 4, "Seq": 0}])"}},
       "enemy group 9 has Seq 0 for level 1"},
      {{{"EnemyGroup", R"([{"Id": 9, "Troops": ["1,2,x,4"]}])"}}, R"(enemy group 9 has the troop text "1,2,x,4")"},
      {{{"EnemyGroup", R"([{"Id": 9, "Troops": ["1,2,3,"]}])"}}, R"(enemy group 9 has the troop text "1,2,3,")"},
      {{{"EnemyGroup", R"([{"Id": 9, "Troops": ["1,99999999999"]}])"}}, R"(the troop text "1,99999999999")"},
  };
  for (const auto& c : cases) {
    const core::Bytes file = FileOf(c.tables);
    EXPECT_THAT([&] { Config::Load(file); }, ThrowsMessage<ConfigError>(HasSubstr(c.message))) << c.message;
  }
}

TEST(Config, MalformedBodyFailsTheLoadAndAHeaderFailureIsLogged) {
  TableFileBuilder builder;
  builder.Add("Units", ParseTableJson(R"([{"Id": 1, "Unit": "K"}])", "Units"), "Units");
  core::Bytes file = builder.Finish();

  engine::ConsoleCapture console;
  core::Bytes damaged = file;
  // One flipped bit in the last byte leaves the length as it was, so the header check has to
  // notice the content itself.
  damaged.back() ^= 1;
  EXPECT_EQ(Config::Load(damaged), nullptr);
  EXPECT_EQ(console.Count("combin file crack!"), 1u);
  EXPECT_EQ(console.Lines().at(0).type, engine::ConsoleType::Error);

  // A row whose byte count runs past the end of the file: the reader's bound check.
  TableWriter body;
  // Field 43 is the Units table. Its row claims 400 bytes, but only a tag follows, and ToFile puts
  // a matching header around the body so that the load gets as far as the reader.
  body.WriteTag(43, TableWireType::TableRow);
  body.WriteInt32(400);
  body.WriteTag(0, TableWireType::Int32);
  EXPECT_THAT([&] { Config::Load(body.ToFile(Config::GetBuildID())); },
              ThrowsMessage<TableFormatError>("Out of struct bound"));
}

TEST(Config, EmptyWaveListsAreFilledFromTheGroupsOfTheirStyle) {
  engine::ConsoleCapture console;
  const auto config = Config::Load(FileOf({
      {"LevelWorld", R"([{"Id": 1, "Style": 1}, {"Id": 2, "Style": 2, "Levels": [5, 6, 7, 8, 9, 10, 11]},
                         {"Id": 3, "Style": 3}, {"Id": 4, "Style": 9}])"},
      {"EnemyGroup", R"([{"Id": 11, "Style": 1, "Seq": 1}, {"Id": 12, "Style": 1, "Seq": 2},
                         {"Id": 30, "Style": 3, "Seq": 1}, {"Id": 31, "Style": 3, "Seq": 1},
                         {"Id": 14, "Style": 1, "Seq": 4}])"},
  }));
  ASSERT_NE(config, nullptr);
  // Level 1 has Style 1, and groups 11, 12 and 14 share it with Seq 1, 2 and 4. Each Id goes to
  // position Seq minus one, and the slots that no group names stay 0.
  EXPECT_EQ(Values(config->GetLevelWorldById(1)->Levels), (std::vector<std::int32_t>{11, 12, 0, 14, 0, 0, 0, 0, 0, 0}));
  // A list that came with the file is kept even at seven entries; its length is only reported.
  EXPECT_EQ(Values(config->GetLevelWorldById(2)->Levels), (std::vector<std::int32_t>{5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(console.Count("levelWorld's levels count is not 10, now is 7"), 1u);
  EXPECT_EQ(config->GetLevelWorldById(3)->Levels[0], 31) << "a later group of the same slot wins";
  // Style 9 has no groups, so the list is ten zeros. The parentheses matter: with braces it would
  // hold the two values 10 and 0.
  EXPECT_EQ(Values(config->GetLevelWorldById(4)->Levels), std::vector<std::int32_t>(10, 0));
}

TEST(Config, WaveFillStopsAfterTenMatchingGroups) {
  std::string groups = "[";
  for (int i = 1; i <= 11; ++i) {
    // The eleventh group has a slot that would fail the load if it were looked at.
    groups += std::string(i > 1 ? "," : "") + R"({"Id": )" + std::to_string(100 + i) + R"(, "Style": 1, "Seq": )" +
              std::to_string(i == 11 ? 99 : i) + "}";
  }
  const auto config =
      Config::Load(FileOf({{"LevelWorld", R"([{"Id": 1, "Style": 1}])"}, {"EnemyGroup", groups + "]"}}));
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->LevelWorld[0]->Levels[9], 110);
}

TEST(Config, TroopTextsBecomeListsOfIntegers) {
  const auto config = LoadFixture();
  const auto& troops = config->GetEnemyGroupById(1001)->troopList;
  ASSERT_EQ(troops.Count(), 2u);
  EXPECT_EQ(Values(troops[0]), (std::vector<std::int32_t>{101, 5, 0, 10}));
  EXPECT_EQ(Values(troops[1]), (std::vector<std::int32_t>{102, 3, 4, 5}));
  EXPECT_EQ(Values(config->GetEnemyGroupById(2001)->troopList[0]), (std::vector<std::int32_t>{-1, 2, 3, 4}));
}

TEST(Config, TowerLinesListTheirTypesInTableOrder) {
  const auto config = LoadFixture();
  EXPECT_EQ(Values(config->GetTowerTypeList(11)), (std::vector<std::int32_t>{1101, 1102}));
  EXPECT_EQ(Values(config->GetTowerTypeList(13)), (std::vector<std::int32_t>{1301}));
  EXPECT_EQ(config->towerUpgradeType.Count(), 3u);
  // An unknown line throws, unlike the row lookups, which write a line and give null, so callers
  // must be sure that the line exists.
  EXPECT_THROW(config->GetTowerTypeList(14), std::out_of_range);
}

TEST(Config, MLevelTextsBecomeTheAttackTableAndFailuresAreReported) {
  std::vector<std::pair<std::string, std::string>> reports;
  // The capture has to be set before the load, because the attack texts are parsed while the file
  // loads.
  Config::SetErrorCapture(
      [&](const std::string& type, const std::string& message) { reports.emplace_back(type, message); });
  engine::ConsoleCapture console;
  const auto config = LoadFixture();
  // The callback refers to the local reports and is held by Config beyond this load, so it is
  // taken out before reports goes away.
  Config::SetErrorCapture(nullptr);

  const auto& first = config->GetTowerUpgradeByLevel(1)->MLevels;
  ASSERT_EQ(first.Count(), 4u) << "parsing stops at the first bad text";
  EXPECT_EQ(first[0], core::BigInteger(10));
  // 1.5 times 10 to the 20th: 15 followed by 19 zeros, beyond 64 bits, hence the comparison as
  // text.
  EXPECT_EQ(first[2].ToString(), "15" + std::string(19, '0'));
  EXPECT_EQ(first[3], core::BigInteger(1000));
  const auto& second = config->GetTowerUpgradeByLevel(2)->MLevels;
  // The third text, 1.2345E+2, is 123.45 and not a whole number, so the list ends after two
  // values.
  ASSERT_EQ(second.Count(), 2u);
  EXPECT_EQ(second[1], core::BigInteger(5000));

  // Texts are compared whole, and the second type ends in a space, so that space is part of what a
  // receiver sees. In the second message val is the digits without the decimal point.
  EXPECT_THAT(reports, ElementsAre(std::pair<std::string, std::string>("BigIntegerParseFailedx",
                                                                       "rawValue:12abc level:1 MLevel:5"),
                                   std::pair<std::string, std::string>(
                                       "BigIntegerParseFailedx ", "rawValue:1.2345E+2 val:12345 level:2 MLevel:3")));
  EXPECT_EQ(console.Count("rawValue:12abc level:1 MLevel:5"), 1u);
  EXPECT_EQ(console.Count("rawValue:1.2345E+2 val:12345 level:2 MLevel:3"), 1u);
}

TEST(Config, ExponentFallbackCoversTextsTheLenientParseRejects) {
  const auto config = Config::Load(FileOf({{"TowerUpgrade", R"([
      {"Level": 1, "MLevel1": "1.5E+ 20", "MLevel2": "5E+ 3", "MLevel3": "1.5E+x"}])"}}));
  ASSERT_NE(config, nullptr);
  // The blank after E+ makes the lenient parse fail. The fallback then takes 1.5E+ 20 as digits 15
  // with one decimal, which uses up one of the twenty places and leaves 19 zeros. 1.5E+x fails
  // both ways and ends the list.
  const auto& levels = config->TowerUpgrade[0]->MLevels;
  ASSERT_EQ(levels.Count(), 2u);
  EXPECT_EQ(levels[0].ToString(), "15" + std::string(19, '0'));
  EXPECT_EQ(levels[1], core::BigInteger(5000));
}

TEST(Config, AttackValuesOfOneLoadHaveADigitBudget) {
  // 100 values of 10,000 digits fit the budget of a million; the 101st passes it.
  std::string rows = "[";
  for (int level = 1; level <= 101; ++level) {
    rows += (level > 1 ? "," : "") + std::string(R"({"Level": )") + std::to_string(level) + R"(, "MLevel1": "1E+9999"})";
  }
  rows += "]";
  engine::ConsoleCapture console;
  EXPECT_THAT([&] { Config::Load(FileOf({{"TowerUpgrade", rows}})); },
              ThrowsMessage<ConfigError>(HasSubstr("TowerUpgrade row of level 101, MLevel1: the attack values of the file pass "
                                                   "1000000 digits in all")));
  // The total starts at zero with a new load: if the million digits above still counted, these two
  // values would fail as well.
  rows = R"([{"Level": 1, "MLevel1": "1E+9999", "MLevel2": "1E+9999"}])";
  EXPECT_EQ(Config::Load(FileOf({{"TowerUpgrade", rows}}))->TowerUpgrade[0]->MLevels.Count(), 2u);
}

TEST(Config, ClearEmptiesTablesAndIndexesButKeepsTheTowerLines) {
  const auto config = LoadFixture();
  config->Clear();
  EXPECT_TRUE(config->Tower.Empty());
  EXPECT_TRUE(config->Skill.Empty());
  engine::ConsoleCapture console;
  EXPECT_EQ(config->GetTowerByType(1101), nullptr);
  // The tower lines are derived at load and kept apart from the tables, so they still name types
  // whose rows are gone.
  EXPECT_EQ(Values(config->GetTowerTypeList(11)), (std::vector<std::int32_t>{1101, 1102}));
}

TEST(Config, RowsOutliveTheirRegistry) {
  std::shared_ptr<TowerDefine> tower;
  core::List<std::int32_t> skills;
  {
    const auto config = LoadFixture();
    // The shared pointer keeps the row alive once config is destroyed at the end of the block.
    tower = config->GetTowerByType(1101);
    // Copying a List copies the handle, not the elements: skills and the row's Skill are the same
    // storage, so the 5 added through the row shows in skills.
    skills = tower->Skill;
  }
  EXPECT_EQ(tower->Name, "Archer");
  EXPECT_TRUE(skills.SameAs(tower->Skill));
  tower->Skill.Add(5);
  EXPECT_EQ(skills.Count(), 2u);
}

TEST(TowerDefine, KindIndexCountsEveryOtherKindAsMagic) {
  // Zero, negative and unknown kinds fall back to 2, so the result can index an array of three
  // whatever the file holds.
  for (const auto& [kind, index] :
       std::vector<std::pair<std::int32_t, std::size_t>>{{1, 0}, {2, 1}, {3, 2}, {4, 2}, {0, 2}, {-7, 2}}) {
    TowerDefine tower;
    tower.Kind = kind;
    EXPECT_EQ(tower.KindIndex(), index) << kind;
  }
}

}  // namespace

namespace {

TEST(ConfigIndex, FindsEveryKeyOfALargeTableAndNoOther) {
  ConfigIndex<std::int32_t, UnitsDefine> index;
  TableLogger silent;
  std::vector<std::int32_t> keys;
  // Even i gives multiples of 7 up to 139,986 and odd i gives negative multiples of 65536, so no
  // key occurs twice. The largest product, 19,999 times 65536, still fits in 32 bits.
  for (std::int32_t i = 0; i < 20000; ++i) keys.push_back(i % 2 ? -i * 65536 : i * 7);  // clustered and spread keys
  for (const std::int32_t key : keys) {
    auto row = std::make_shared<UnitsDefine>();
    row->Id = key;
    index.Insert(key, row, "Units", "Id");
  }
  EXPECT_EQ(index.Count(), keys.size());
  for (const std::int32_t key : keys) {
    const auto& row = index.Find(key, silent, "");
    ASSERT_NE(row, nullptr) << key;
    EXPECT_EQ(row->Id, key);
  }
  // None of the keys 1, 3, 13 and 2147483647 is a multiple of 7, and -7 is not one of 65536. The
  // smallest int is written as a subtraction because 2147483648 does not fit in an int, and a list
  // of mixed types would not compile.
  for (const std::int32_t missing : {1, 3, 13, -7, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(index.Find(missing, silent, ""), nullptr) << missing;
  }
  // 14 is 2 times 7 and so already taken. Insert throws before replacing anything: the row found
  // afterwards carries Id 14, which the refused one was never given.
  EXPECT_THROW(index.Insert(14, std::make_shared<UnitsDefine>(), "Units", "Id"), ConfigError);
  EXPECT_EQ(index.Find(14, silent, "")->Id, 14) << "the first row stays";
  index.Clear();
  EXPECT_EQ(index.Find(14, silent, ""), nullptr);
}

}  // namespace
