/*
 * Keeps one constant entry object per table and finds it by name, by field number or as part of
 * the full list. An entry ties the field number to the record type and to the Config member that
 * collects the rows, so callers can convert rows without knowing their type. The pointers handed
 * out refer to these shared objects and are not to be freed. The entries are built during static
 * initialisation, so static initialisers in other source files cannot rely on them.
 */
#include "table/table_catalog.h"

#include <algorithm>
#include <array>

namespace {

// Field numbers of the top-level record; the numbers in between belong to no table.
const TypedTableEntry<BlessingDefine> kBlessing("Blessing", 2, &Config::Blessing);
const TypedTableEntry<BuffDefine> kBuff("Buff", 4, &Config::Buff);
const TypedTableEntry<BulletDefine> kBullet("Bullet", 5, &Config::Bullet);
const TypedTableEntry<CommonDefine> kCommon("Common", 6, &Config::Common);
const TypedTableEntry<EffectDefine> kEffect("Effect", 10, &Config::Effect);
const TypedTableEntry<MonsterDefine> kMonster("Monster", 11, &Config::Monster);
const TypedTableEntry<EnemyGroupDefine> kEnemyGroup("EnemyGroup", 12, &Config::EnemyGroup);
const TypedTableEntry<GodDefine> kGod("God", 16, &Config::God);
const TypedTableEntry<GodSkinDefine> kGodSkin("GodSkin", 18, &Config::GodSkin);
const TypedTableEntry<LevelChallengeDefine> kLevelChallenge("LevelChallenge", 20, &Config::LevelChallenge);
const TypedTableEntry<LevelWorldDefine> kLevelWorld("LevelWorld", 21, &Config::LevelWorld);
const TypedTableEntry<LevelWorldMapDefine> kLevelWorldMap("LevelWorldMap", 22, &Config::LevelWorldMap);
const TypedTableEntry<ModelDefine> kModel("Model", 23, &Config::Model);
const TypedTableEntry<ModularUnlockDefine> kModularUnlock("ModularUnlock", 24, &Config::ModularUnlock);
const TypedTableEntry<RuneDefine> kRune("Rune", 27, &Config::Rune);
const TypedTableEntry<SkillDefine> kSkill("Skill", 32, &Config::Skill);
const TypedTableEntry<TechDefine> kTech("Tech", 35, &Config::Tech);
const TypedTableEntry<TechCardUpgradeDefine> kTechCardUpgrade("TechCardUpgrade", 36, &Config::TechCardUpgrade);
const TypedTableEntry<TowerDefine> kTower("Tower", 37, &Config::Tower);
const TypedTableEntry<TowerAdditionAllDefine> kTowerAdditionAll("TowerAdditionAll", 38, &Config::TowerAdditionAll);
const TypedTableEntry<TowerAdditionLevelDefine> kTowerAdditionLevel("TowerAdditionLevel", 39, &Config::TowerAdditionLevel);
const TypedTableEntry<TowerCardDefine> kTowerCard("TowerCard", 40, &Config::TowerCard);
const TypedTableEntry<TowerCardUpgradeDefine> kTowerCardUpgrade("TowerCardUpgrade", 41, &Config::TowerCardUpgrade);
const TypedTableEntry<TowerUpgradeDefine> kTowerUpgrade("TowerUpgrade", 42, &Config::TowerUpgrade);
const TypedTableEntry<UnitsDefine> kUnits("Units", 43, &Config::Units);

// A new table needs its entry above, its address here in field-number order, and a larger array
// size. With fewer addresses than the size, the rest would be null, and the loops over this list
// use each pointer unchecked.
const std::array<const TableEntry*, 25> kTables = {
    &kBlessing,         &kBuff,          &kBullet,      &kCommon,         &kEffect,
    &kMonster,          &kEnemyGroup,    &kGod,         &kGodSkin,        &kLevelChallenge,
    &kLevelWorld,       &kLevelWorldMap, &kModel,       &kModularUnlock,  &kRune,
    &kSkill,            &kTech,          &kTechCardUpgrade, &kTower,      &kTowerAdditionAll,
    &kTowerAdditionLevel, &kTowerCard,   &kTowerCardUpgrade, &kTowerUpgrade, &kUnits};

// Field number -> table, for the top-level routine's one lookup per row.
constexpr std::uint32_t kHighestFieldNumber = 43;
// Must stay below the entries: the lambda calls FieldNumber on them, and these objects are
// initialised in the order of their definitions.
const std::array<const TableEntry*, kHighestFieldNumber + 1> kByFieldNumber = [] {
  // The braces set every slot to null, so numbers without a table stay null. kHighestFieldNumber
  // must be at least the largest field number, or the next line would write past the end; of two
  // tables with the same number, the later would replace the earlier.
  std::array<const TableEntry*, kHighestFieldNumber + 1> byNumber{};
  for (const TableEntry* table : kTables) byNumber[table->FieldNumber()] = table;
  return byNumber;
}();

}  // namespace

std::span<const TableEntry* const> TableCatalog::Tables() { return kTables; }

const TableEntry* TableCatalog::FindByName(std::string_view name) {
  const auto found = std::find_if(kTables.begin(), kTables.end(), [&](const TableEntry* t) { return t->Name() == name; });
  return found == kTables.end() ? nullptr : *found;
}

const TableEntry* TableCatalog::FindByFieldNumber(std::uint32_t fieldNumber) {
  // The array has slots 0 to 43: 37 gives the Tower entry, 3 gives the null in its slot, and 44 is
  // stopped by the bound check.
  return fieldNumber < kByFieldNumber.size() ? kByFieldNumber[fieldNumber] : nullptr;
}
