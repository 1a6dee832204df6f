// The record types of the registry against their documented layouts (field number = position),
// and the tables of the top-level record with their field numbers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "table/config.h"
#include "table/table_catalog.h"
#include "table/table_schema.h"

namespace {

// "Name:type" in field-number order, as the layouts document them.
constexpr const char* kBuffDefineLayout[] = {
    "Id:int32", "EffectId:int32", "BuffType:int32", "Priority:int32", "AddRule:AddRule", "MaxOverlayCount:int32"};
constexpr const char* kEffectDefineLayout[] = {
    "Id:int32", "AttachPos:AttachPos", "EffectModel:string", "EffectColor:string", "Type:int32", "Priority:int32"};
// BulletParam is a nested record inside the row, the one struct column among these layouts; its
// own fields are listed next.
constexpr const char* kBulletDefineLayout[] = {
    "Id:int32", "BulletType:BulletType", "BulletModel:string", "BulletBoomEffect:string",
    "BulletParam:BulletParam", "BulletBoomSFX:string"};
// Field numbers start again at 0 inside the nested record, so LifeTime is field 6 here.
constexpr const char* kBulletParamLayout[] = {
    "Angle:float", "Speed:float", "JumpCount:float", "R:float", "Delay:float", "FlyDist:float", "LifeTime:float"};
constexpr const char* kMonsterDefineLayout[] = {
    "Id:int32", "Name:string", "MoveSpeed:float", "HP:float", "Gold:float", "Model:string", "Rainbow:bool",
    "Skill:list of int32", "Flag:int32", "DeadEffect:string", "Handbook:int32"};
// Rows are looked up by Type, not by an Id. Inserting a column anywhere but at the end would shift
// the numbers of those after it, from Type at 0 to TargetFlag at 25.
constexpr const char* kTowerDefineLayout[] = {
    "Type:int32", "Name:string", "Kind:int32", "ComposeLevel:int32", "Star:int32", "ComposeTarget:list of int32",
    "UpgradeType:int32", "ModelType:int32", "AttackFix:float", "Model:string", "Scale:float", "Icon:string",
    "Skill:list of int32", "ShowSkill:int32", "SkillInfo:string", "CD:float", "Range:float", "Crit:float",
    "Info:string", "DiscoveryType:int32", "Power:int32", "UnlockAward:list of int32", "ItemId:int32",
    "Assets:list of string", "ModelEffect:list of string", "TargetFlag:int32"};
constexpr const char* kSkillDefineLayout[] = {
    "Id:int32", "Name:string", "Icon:string", "IconAtlas:string", "Level:int32", "Cfg:string", "Sfx:string",
    "SkillArgs1:list of float", "SkillArgs2:list of float", "SkillArgs3:list of float",
    "ShowSkillArgs1:list of float", "ShowSkillArgs2:list of float", "ShowSkillArgs3:list of float"};
// The key is the model name itself, compared with case, so slime and Slime are two rows.
constexpr const char* kModelDefineLayout[] = {
    "Model:string", "Center:float", "Head:float"};
// Style and Seq tie a group to a wave slot of the LevelWorld rows with the same Style. Troops is
// the text as stored; the troopList of integers is parsed from it at load and is no column.
constexpr const char* kEnemyGroupDefineLayout[] = {
    "Id:int32", "Style:int32", "Seq:int32", "Troops:list of string"};
// Levels may be empty in the file: the load then fills it with ten entries from the enemy groups
// of the same Style.
constexpr const char* kLevelWorldDefineLayout[] = {
    "Id:int32", "Style:int32", "MapId:int32", "Levels:list of int32", "AdditionHp:list of string", "Gold:string",
    "OfflineGold:string", "OfflineTower:float", "AwardBox5:list of float", "AwardBox10:list of float",
    "PassDrop:list of int32", "RandomDrop:list of int32"};
// AwardBuffType is an enum column, while BuffType in the Buff layout is a plain int32, so the two
// differ in wire type although the names are alike.
constexpr const char* kLevelChallengeDefineLayout[] = {
    "Id:int32", "Style:int32", "MapId:int32", "EnemyGroup:int32", "EnemyNumber:float", "AdditionHp:string",
    "AwardBuffType:BuffType", "BuffValue:float", "AwardItem:list of int32"};
// MapStr is a list of integers despite its name, one for each cell: SizeX times SizeY of them in
// the demo tables.
constexpr const char* kLevelWorldMapDefineLayout[] = {
    "Id:int32", "SizeX:int32", "SizeY:int32", "MapStr:list of int32", "MapName:string"};
constexpr const char* kTowerAdditionAllDefineLayout[] = {
    "Id:int32", "Level:int32", "Addition:float", "AdditionHero:float"};
constexpr const char* kTowerAdditionLevelDefineLayout[] = {
    "Id:int32", "Level:int32", "Addition:float"};
constexpr const char* kTowerCardUpgradeDefineLayout[] = {
    "Id:int32", "CardKind:int32", "Level:int32", "Cost:int32", "Addition:float", "TowerLevelMax:int32"};
constexpr const char* kBlessingDefineLayout[] = {
    "Id:int32", "TowerKind:int32", "AttType:AttType", "Init:float", "Increase:float", "Name:string", "Desc:string"};
constexpr const char* kGodDefineLayout[] = {
    "Id:int32", "Name:string", "Desc:string", "UISort:int32", "UnlockPve:int32", "Skills:list of int32",
    "Skill1Name:string", "Skill1Desc:string", "Skill2Name:string", "Skill2Desc:string", "Blessing1:int32",
    "Blessing2:int32", "Blessing3:int32", "GodItemId:int32", "CardItemId:int32", "Model:string",
    "Assets:list of string", "AtkKind:AtkKind", "AtkLevel:list of float", "CDLevel:list of float",
    "RangeLevel:list of float", "Skins:list of int32", "DefaultSkin:int32"};
constexpr const char* kRuneDefineLayout[] = {
    "Id:int32", "DropWeight:int32", "ShowValue:float", "Value:float", "LevelMax:int32", "CountMax:int32",
    "ItemId:int32", "Quality:int32", "Kind:int32", "RefreshKind:list of int32"};
constexpr const char* kTechDefineLayout[] = {
    "Type:int32", "PerValue:float", "LevelMax:int32", "UpgradeInit:int32", "UpgradeIncrease:int32", "Name:string",
    "Desc:string", "DescValueInt:bool", "Icon:string", "UnlockTargetId:int32", "UnlockTargetLevel:int32",
    "UnlockPveId:int32", "TechCard:int32"};
// Rows are found by Id and also by UnlockType, so both must be unique in the table.
constexpr const char* kModularUnlockDefineLayout[] = {
    "Id:int32", "PveId:int32", "RuneId:int32", "GuideId:int32", "UnlockType:UnlockType", "Tips:string"};
// MLevelN sits at field N, from 1 to 22, and CostGold at 23. CostGoldN follows at 23 + N up to
// CostGold13 at 36; there is no 14 or 15, so CostGold16 is at 37 and not at 39.
constexpr const char* kTowerUpgradeDefineLayout[] = {
    "Level:int32", "MLevel1:string", "MLevel2:string", "MLevel3:string", "MLevel4:string", "MLevel5:string",
    "MLevel6:string", "MLevel7:string", "MLevel8:string", "MLevel9:string", "MLevel10:string", "MLevel11:string",
    "MLevel12:string", "MLevel13:string", "MLevel14:string", "MLevel15:string", "MLevel16:string",
    "MLevel17:string", "MLevel18:string", "MLevel19:string", "MLevel20:string", "MLevel21:string",
    "MLevel22:string", "CostGold:string", "CostGold1:string", "CostGold2:string", "CostGold3:string",
    "CostGold4:string", "CostGold5:string", "CostGold6:string", "CostGold7:string", "CostGold8:string",
    "CostGold9:string", "CostGold10:string", "CostGold11:string", "CostGold12:string", "CostGold13:string",
    "CostGold16:string"};

// The wire type and repetition that a documented column type stands for.
std::string Describe(TableWireType wire, bool repeated) {
  std::string type;
  switch (wire) {
    case TableWireType::Int32: type = "int32"; break;
    case TableWireType::Float: type = "float"; break;
    case TableWireType::String: type = "string"; break;
    case TableWireType::Bool: type = "bool"; break;
    case TableWireType::Enum: type = "enum"; break;
    case TableWireType::Struct: type = "struct"; break;
    // A wire type that no column should have comes out under its own name, so that the failed
    // comparison shows what was found.
    default: type = std::string(TableWireTypeName(wire)); break;
  }
  return repeated ? "list of " + type : type;
}

std::string Expected(const std::string& documented) {
  for (const char* plain : {"int32", "float", "string", "bool", "list of int32", "list of float", "list of string"}) {
    if (documented == plain) return documented;
  }
  // A name that is not in the plain list counts as an enum, since the wire type does not tell
  // which enum it is: AddRule and AttType both give "enum".
  return documented == "BulletParam" ? "struct" : "enum";
}

// The layout is taken as a reference to an array so that N is deduced from its length; R has to be
// named by the caller, as no argument carries it.
template <typename R, std::size_t N>
void ExpectLayout(const char* const (&layout)[N]) {
  const auto& schema = R::Schema();
  // Asserted, not expected: with fewer columns than N the loop would ask ColumnAt for positions
  // that do not exist.
  ASSERT_EQ(schema.ColumnCount(), N) << schema.Name();
  for (std::uint32_t i = 0; i < N; ++i) {
    const std::string documented = layout[i];
    // "Id:int32" splits at position 2 into the name Id and the type int32.
    const auto colon = documented.find(':');
    EXPECT_EQ(schema.ColumnAt(i).Name(), documented.substr(0, colon)) << schema.Name() << " field " << i;
    // Both sides are reduced to the same few words before comparing: a repeated Int32 column and
    // the documented "list of int32" give the same text.
    EXPECT_EQ(Describe(schema.ColumnAt(i).Wire(), schema.ColumnAt(i).Repeated()), Expected(documented.substr(colon + 1)))
        << schema.Name() << "." << documented;
  }
}

TEST(RecordLayouts, EveryRecordTypeMatchesItsDocumentedColumns) {
  ExpectLayout<BuffDefine>(kBuffDefineLayout);
  ExpectLayout<EffectDefine>(kEffectDefineLayout);
  ExpectLayout<BulletDefine>(kBulletDefineLayout);
  ExpectLayout<BulletParam>(kBulletParamLayout);
  ExpectLayout<MonsterDefine>(kMonsterDefineLayout);
  ExpectLayout<TowerDefine>(kTowerDefineLayout);
  ExpectLayout<SkillDefine>(kSkillDefineLayout);
  ExpectLayout<ModelDefine>(kModelDefineLayout);
  ExpectLayout<EnemyGroupDefine>(kEnemyGroupDefineLayout);
  ExpectLayout<LevelWorldDefine>(kLevelWorldDefineLayout);
  ExpectLayout<LevelChallengeDefine>(kLevelChallengeDefineLayout);
  ExpectLayout<LevelWorldMapDefine>(kLevelWorldMapDefineLayout);
  ExpectLayout<TowerAdditionAllDefine>(kTowerAdditionAllDefineLayout);
  ExpectLayout<TowerAdditionLevelDefine>(kTowerAdditionLevelDefineLayout);
  ExpectLayout<TowerCardUpgradeDefine>(kTowerCardUpgradeDefineLayout);
  ExpectLayout<BlessingDefine>(kBlessingDefineLayout);
  ExpectLayout<GodDefine>(kGodDefineLayout);
  ExpectLayout<RuneDefine>(kRuneDefineLayout);
  ExpectLayout<TechDefine>(kTechDefineLayout);
  ExpectLayout<ModularUnlockDefine>(kModularUnlockDefineLayout);
  ExpectLayout<TowerUpgradeDefine>(kTowerUpgradeDefineLayout);
}

TEST(RecordLayouts, CatalogHasEveryTableUnderItsFieldNumber) {
  // Listed by rising field number with gaps in between, and the catalog must keep the same order.
  // Each record name is the table name with Define added.
  const struct {
    std::uint32_t fieldNumber;
    const char* table;
    const char* record;
  } tables[] = {
      {2, "Blessing", "BlessingDefine"},
      {4, "Buff", "BuffDefine"},
      {5, "Bullet", "BulletDefine"},
      {6, "Common", "CommonDefine"},
      {10, "Effect", "EffectDefine"},
      {11, "Monster", "MonsterDefine"},
      {12, "EnemyGroup", "EnemyGroupDefine"},
      {16, "God", "GodDefine"},
      {18, "GodSkin", "GodSkinDefine"},
      {20, "LevelChallenge", "LevelChallengeDefine"},
      {21, "LevelWorld", "LevelWorldDefine"},
      {22, "LevelWorldMap", "LevelWorldMapDefine"},
      {23, "Model", "ModelDefine"},
      {24, "ModularUnlock", "ModularUnlockDefine"},
      {27, "Rune", "RuneDefine"},
      {32, "Skill", "SkillDefine"},
      {35, "Tech", "TechDefine"},
      {36, "TechCardUpgrade", "TechCardUpgradeDefine"},
      {37, "Tower", "TowerDefine"},
      {38, "TowerAdditionAll", "TowerAdditionAllDefine"},
      {39, "TowerAdditionLevel", "TowerAdditionLevelDefine"},
      {40, "TowerCard", "TowerCardDefine"},
      {41, "TowerCardUpgrade", "TowerCardUpgradeDefine"},
      {42, "TowerUpgrade", "TowerUpgradeDefine"},
      {43, "Units", "UnitsDefine"},
  };
  // The sizes must agree before the loop uses one index for both lists.
  ASSERT_EQ(TableCatalog::Tables().size(), std::size(tables));
  for (std::size_t i = 0; i < std::size(tables); ++i) {
    const TableEntry* entry = TableCatalog::Tables()[i];
    EXPECT_EQ(entry->FieldNumber(), tables[i].fieldNumber) << tables[i].table;
    EXPECT_EQ(entry->Name(), tables[i].table);
    EXPECT_EQ(entry->RecordName(), tables[i].record);
    // The lookup must return the very entry of the list, not an equal copy.
    EXPECT_EQ(TableCatalog::FindByFieldNumber(tables[i].fieldNumber), entry);
  }
  // Covers numbers below the first table, gaps such as 3, 7 and 34, the one right after Units at
  // 43, and the largest 16-bit value.
  for (std::uint32_t unassigned : {0u, 1u, 3u, 7u, 9u, 13u, 17u, 19u, 25u, 31u, 34u, 44u, 65535u}) {
    EXPECT_EQ(TableCatalog::FindByFieldNumber(unassigned), nullptr) << unassigned;
  }
}

}  // namespace
