// The five common record types against their documented layouts, and a full-column round trip
// through the writer for each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/records/common_define.h"
#include "table/records/god_skin_define.h"
#include "table/table_file_builder.h"
#include "table/records/tech_card_upgrade_define.h"
#include "table/records/tower_card_define.h"
#include "table/records/units_define.h"
#include "table_test_files.h"

namespace {

// One expected column. The type is spelled the way TypeOf spells it, for example "list of int32",
// because the two texts are compared directly.
struct DocumentedColumn {
  const char* name;
  const char* type;
};

// The documented columns in field-number order.
const std::vector<DocumentedColumn> kCommonLayout = {
      {"AssetsEffect", "list of string"},
      {"RecruitMax", "int32"},
      {"RecruitCD", "float"},
      {"MinRecruitCD", "float"},
      {"RecruitADSpeed", "int32"},
      {"RecruitADTime", "list of int32"},
      {"RecruitADTimeMax", "list of int32"},
      {"ComposeMax", "int32"},
      {"RainbowTimeDropCD", "list of int32"},
      {"RainbowTimeDuration", "int32"},
      {"RainbowTimeInterval", "float"},
      {"AutoComposeTime", "int32"},
      {"AutoComposeADSpeed", "int32"},
      {"AutoComposeADTime", "list of int32"},
      {"AutoComposeADTimeMax", "int32"},
      {"AutoComposeAdInerval", "float"},
      {"AutoRecruitTime", "int32"},
      {"AutoRecruitADSpeed", "int32"},
      {"AutoRecruitADTime", "list of int32"},
      {"AutoRecruitADTimeMax", "int32"},
      {"AutoRecruitAdInerval", "float"},
      {"HeroLevel", "int32"},
      {"UFOCD", "int32"},
      {"UFOAward", "list of float"},
      {"UFOAD", "int32"},
      {"BattleADSpeed", "int32"},
      {"BattleADTime", "int32"},
      {"BattleADTimeMax", "int32"},
      {"AttackADAddition", "int32"},
      {"AttackADTime", "list of int32"},
      {"AttackADTimeMax", "list of int32"},
      {"OfflineGoldADAddition", "int32"},
      {"DiscoverySpeedTime", "int32"},
      {"DiscoverySpeedFree", "int32"},
      {"DiscoverySpeedCrystal", "int32"},
      {"DiscoverySpeedCost", "list of int32"},
      {"DiscoveryTimes", "int32"},
      {"DiscoveryAD", "int32"},
      {"AboutUsURL", "string"},
      {"VipCrystal", "int32"},
      {"VipShopDiscount", "float"},
      {"VipDiscoveryCount", "int32"},
      {"VipBuyGemCount", "int32"},
      {"CritValue", "float"},
      {"BuffAdCount", "int32"},
      {"BuffAdReward", "list of int32"},
      {"GuidePresented_1", "list of int32"},
      {"GuidePresented_2", "list of int32"},
      {"GuidePresented_3", "list of int32"},
      {"FakeAdIdANDROID", "list of string"},
      {"FakeAdIdIOS", "list of string"},
      {"FirstRuneId", "list of int32"},
      {"AwardBoxAd", "int32"},
      {"AwardBoxAuto", "int32"},
      {"FeedBackIOSMB", "string"},
      {"FeedBackANDROIDMB", "string"},
      {"FeedBackIOSKR", "string"},
      {"FeedBackANDROIDKR", "string"},
      {"ScoreIOSMB", "string"},
      {"ScoreANDROIDMB", "string"},
      {"ScoreIOSKR", "string"},
      {"ScoreANDROIDKR", "string"},
      {"ScoreAward", "list of int32"},
      {"HeroPackageRefresh", "list of int32"},
      {"FirstRechargeReward", "list of int32"},
      {"PrivateURLMB", "string"},
      {"PrivateURLKR", "string"},
      {"RankPveWorldCount", "int32"},
      {"RankPveSelfPVE", "list of int32"},
      {"RealNameShow", "int32"},
      {"DailySignRefreshTime", "int32"},
      {"PrincessSkinDefault", "int32"},
      {"FirstTower", "list of int32"},
      {"ChallengeAD", "int32"},
      {"PushTime", "list of int32"},
      {"PrincessTalkShowTime", "float"},
      {"UnfocusPause", "list of int32"},
      {"RandomDropUpper", "int32"},
      {"LimitProductsRefreshTime", "int32"},
      {"WheelCount", "int32"},
      {"WheelFree", "int32"},
      {"WheelCost", "list of int32"},
      {"WheelRefreshCost", "list of int32"},
      {"PokerRefresh", "int32"},
      {"PokerPlayFree", "int32"},
      {"PokerPlayInit", "list of int32"},
      {"PokerPlayAddition", "int32"},
      {"BattlePassExtAward", "list of int32"},
      {"BattlePassExtExp", "int32"},
      {"BattlePassExtCount", "int32"},
      {"BattlePassCrystalToExp", "int32"},
      {"DailyTaskGroupCount", "list of int32"},
      {"FreeScrollAD", "int32"}};

// An entry's position is significant here as in the other layouts: it is compared with the
// schema's column index and also picks the test value. God at position 4 gets 1004, and Param at 5
// gets 5.5 and 5.75.
const std::vector<DocumentedColumn> kGodSkinLayout = {
      {"Id", "int32"},
      {"Icon", "string"},
      {"Name", "string"},
      {"Desc", "string"},
      {"God", "int32"},
      {"Param", "list of float"},
      {"Model", "string"}};

const std::vector<DocumentedColumn> kTechCardUpgradeLayout = {
      {"Level", "int32"},
      {"Cost", "int32"}};

// Positions start at 0, so TowerName gets "text 2" and ItemId gets 1005.
const std::vector<DocumentedColumn> kTowerCardLayout = {
      {"UpgradeType", "int32"},
      {"CardKind", "int32"},
      {"TowerName", "string"},
      {"TowerInfo", "string"},
      {"Icon", "string"},
      {"ItemId", "int32"}};

const std::vector<DocumentedColumn> kUnitsLayout = {
      {"Id", "int32"},
      {"Power10", "int32"},
      {"Unit", "string"}};

// Declared without a body, so a record type added to the typed tests without its own
// specialization does not compile.
template <typename R>
struct Documented;
template <>
struct Documented<CommonDefine> {
  // The table's name serves both for adding rows to the builder and for finding the catalog entry.
  static constexpr const char* kTable = "Common";
  // The table's field number within the file. It is checked against the catalog and used to read
  // rows back; the untyped tests below repeat it as a literal.
  static constexpr std::uint32_t kField = 6;
  static const std::vector<DocumentedColumn>& Layout() { return kCommonLayout; }
};
template <>
struct Documented<GodSkinDefine> {
  static constexpr const char* kTable = "GodSkin";
  static constexpr std::uint32_t kField = 18;
  static const std::vector<DocumentedColumn>& Layout() { return kGodSkinLayout; }
};
template <>
struct Documented<TechCardUpgradeDefine> {
  static constexpr const char* kTable = "TechCardUpgrade";
  static constexpr std::uint32_t kField = 36;
  static const std::vector<DocumentedColumn>& Layout() { return kTechCardUpgradeLayout; }
};
template <>
struct Documented<TowerCardDefine> {
  static constexpr const char* kTable = "TowerCard";
  static constexpr std::uint32_t kField = 40;
  static const std::vector<DocumentedColumn>& Layout() { return kTowerCardLayout; }
};
template <>
struct Documented<UnitsDefine> {
  static constexpr const char* kTable = "Units";
  static constexpr std::uint32_t kField = 43;
  static const std::vector<DocumentedColumn>& Layout() { return kUnitsLayout; }
};

// Turns a schema column's wire type and repeated flag into the layout's wording: Int32 gives
// "int32", and "list of int32" when repeated.
std::string TypeOf(TableWireType wire, bool repeated) {
  std::string type;
  switch (wire) {
    case TableWireType::Int32: type = "int32"; break;
    case TableWireType::Float: type = "float"; break;
    case TableWireType::String: type = "string"; break;
    // Other wire types keep their own name, so a mismatch with the layout shows up in the failure
    // message.
    default: type = std::string(TableWireTypeName(wire)); break;
  }
  return repeated ? "list of " + type : type;
}

// A value for column i that no other column of the record has and that is not a default.
TableJson DistinctValue(const std::string& type, std::size_t i) {
  // The ranges are kept apart. Single integers start at 1000 and reach 1092 in the widest record,
  // below the lists' 2000. A step of 10 separates the lists: column 8 holds 2080 to 2082 and
  // column 9 starts at 2090.
  const auto n = static_cast<std::int32_t>(i);
  if (type == "int32") return 1000 + n;
  // Quarters and halves are exact in binary, so these values survive the trip through a 32-bit
  // float and still compare equal.
  if (type == "float") return n + 0.25;
  if (type == "string") return "text " + std::to_string(i);
  if (type == "list of int32") return TableJson::array({2000 + 10 * n, 2001 + 10 * n, 2002 + 10 * n});
  if (type == "list of float") return TableJson::array({n + 0.5, n + 0.75});
  // Two different entries make a lost or swapped list element visible.
  if (type == "list of string") return TableJson::array({"first " + std::to_string(i), "second " + std::to_string(i)});
  // A misspelt type in a layout ends the test with an exception instead of leaving the column
  // untested.
  throw std::invalid_argument("no distinct value for " + type);
}

// Builds a JSON row with a value for each documented column. Keys come from the layout and not
// from the schema, so the test data does not depend on the code under test.
template <typename R>
TableJson DistinctRow() {
  TableJson row = TableJson::object();
  const auto& layout = Documented<R>::Layout();
  for (std::size_t i = 0; i < layout.size(); ++i) row[layout[i].name] = DistinctValue(layout[i].type, i);
  return row;
}

template <typename R>
class CommonRecordTest : public testing::Test {};

using CommonRecords = testing::Types<CommonDefine, GodSkinDefine, TechCardUpgradeDefine, TowerCardDefine, UnitsDefine>;
// Each TYPED_TEST runs once per listed type, so the two below make ten tests.
TYPED_TEST_SUITE(CommonRecordTest, CommonRecords);

TYPED_TEST(CommonRecordTest, SchemaMatchesTheDocumentedLayout) {
  const auto& schema = TypeParam::Schema();
  const auto& layout = Documented<TypeParam>::Layout();
  // Must stop the test on a mismatch, since the loop indexes the schema's columns by the layout's
  // size.
  ASSERT_EQ(schema.ColumnCount(), layout.size());
  for (std::uint32_t i = 0; i < layout.size(); ++i) {
    EXPECT_EQ(schema.ColumnAt(i).Name(), layout[i].name) << "field " << i;
    EXPECT_EQ(TypeOf(schema.ColumnAt(i).Wire(), schema.ColumnAt(i).Repeated()), layout[i].type) << layout[i].name;
  }
  // The lookup goes by table name and then checks that the entry carries the expected field number
  // and record type, tying the layout to the catalog.
  const TableEntry* entry = TableCatalog::FindByName(Documented<TypeParam>::kTable);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->FieldNumber(), Documented<TypeParam>::kField);
  EXPECT_EQ(entry->RecordName(), schema.Name());
}

// Sends a full row and an empty one through the builder and reads both back. Because each column's
// value is distinct, two columns mixed up on the way would not compare equal.
TYPED_TEST(CommonRecordTest, EveryColumnRoundTripsThroughTheWriter) {
  const TableJson row = DistinctRow<TypeParam>();
  TableFileBuilder builder;
  builder.Add(Documented<TypeParam>::kTable, TableJson::array({row, TableJson::object()}), "test");
  const auto rows = ReadRows<TypeParam>(builder.Finish(), Documented<TypeParam>::kField);
  // The empty object must still produce a row of its own: a count of 1 would mean that it was
  // dropped.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(TypeParam::Schema().ToJson(*rows[0]), row);
  // Columns absent from the input must read as the schema's defaults.
  EXPECT_TRUE(TypeParam::Schema().Same(*rows[1], TypeParam::Schema().Defaults()));
}

// The members by their own names, tied to the documented positions.
TEST(CommonRecords, MembersHoldTheirDocumentedColumns) {
  // The round trip above works by column name alone and would still pass if a name were bound to
  // the wrong member. Reading the members directly closes that gap. The 6 is the Common table's
  // field number.
  const auto common = ReadRows<CommonDefine>(
      [] {
        TableFileBuilder builder;
        builder.Add("Common", TableJson::array({DistinctRow<CommonDefine>()}), "test");
        return builder.Finish();
      }(),
      6);
  ASSERT_EQ(common.size(), 1u);
  // The expected values follow from the positions in kCommonLayout through DistinctValue:
  // AssetsEffect is at 0, hence "first 0" and "second 0".
  EXPECT_EQ(common[0]->AssetsEffect.Items(), (std::vector<std::string>{"first 0", "second 0"}));
  // Position 2 gives 2 + 0.25.
  EXPECT_EQ(common[0]->RecruitCD, 2.25f);
  // Position 8 gives 2000 + 10 * 8 and the two numbers after it.
  EXPECT_EQ(common[0]->RainbowTimeDropCD.Items(), (std::vector<std::int32_t>{2080, 2081, 2082}));
  EXPECT_EQ(common[0]->AutoComposeAdInerval, 15.25f);
  EXPECT_EQ(common[0]->AboutUsURL, "text 38");
  EXPECT_EQ(common[0]->CritValue, 43.25f);
  EXPECT_EQ(common[0]->FakeAdIdANDROID.Items(), (std::vector<std::string>{"first 49", "second 49"}));
  // Position 92, the last column, gives 1000 + 92, so a column inserted or lost earlier in the
  // layout would shift this value.
  EXPECT_EQ(common[0]->FreeScrollAD, 1092);

  // Goes the other way for the four smaller records: members are set in C++, written as rows and
  // read back. The rows share one file, so each read must pick out its own table by field number.
  TableWriter body;
  // Designated initializers have to follow the order in which the members are declared, or the
  // line does not compile.
  WriteRow(body, 18, GodSkinDefine{.Id = 1, .Icon = "i", .Name = "n", .Desc = "d", .God = 2, .Param = {0.5f}, .Model = "m"});
  WriteRow(body, 36, TechCardUpgradeDefine{.Level = 3, .Cost = 4});
  WriteRow(body, 40, TowerCardDefine{.UpgradeType = 5, .CardKind = 6, .TowerName = "tn", .TowerInfo = "ti", .Icon = "ic", .ItemId = 7});
  WriteRow(body, 43, UnitsDefine{.Id = 8, .Power10 = 9, .Unit = "u"});
  const core::Bytes file = FileOf(body);
  // at(0) throws when no row was read, which fails the test where an unchecked index would read
  // past the end.
  const auto skin = ReadRows<GodSkinDefine>(file, 18).at(0);
  EXPECT_EQ(skin->God, 2);
  EXPECT_EQ(skin->Param.Items(), std::vector<float>{0.5f});
  EXPECT_EQ(skin->Model, "m");
  EXPECT_EQ(ReadRows<TechCardUpgradeDefine>(file, 36).at(0)->Cost, 4);
  const auto card = ReadRows<TowerCardDefine>(file, 40).at(0);
  EXPECT_EQ(card->TowerInfo, "ti");
  EXPECT_EQ(card->ItemId, 7);
  EXPECT_EQ(ReadRows<UnitsDefine>(file, 43).at(0)->Unit, "u");
}

// Covers a sparse row: two columns are given and the others must stay at their defaults.
TEST(CommonRecords, RowWithOnlyCritValueLeavesEveryOtherColumnAtItsDefault) {
  TableFileBuilder builder;
  builder.Add("Common", TableJson::parse(R"([{"CritValue": 1.5, "RainbowTimeDropCD": [600, 1200]}])"), "test");
  const auto rows = ReadRows<CommonDefine>(builder.Finish(), 6);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->CritValue, 1.5f);
  EXPECT_EQ(rows[0]->RainbowTimeDropCD.Items(), (std::vector<std::int32_t>{600, 1200}));
  // ToJson leaves out columns that hold their default, so just the two given ones remain.
  EXPECT_EQ(CommonDefine::Schema().ToJson(*rows[0]).size(), 2u);
  EXPECT_EQ(rows[0]->AboutUsURL, "");
  // An absent list column reads as an empty list.
  EXPECT_TRUE(rows[0]->UFOAward.Empty());
}

}  // namespace
