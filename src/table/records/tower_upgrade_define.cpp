/*
 * Describes a tower-level row in two ways: Schema lists the columns that a table file carries, and
 * MLevelColumns lists the attack-power columns as member pointers, so that code can walk them in
 * order instead of naming each. MLevels is not in the schema, so reading a row leaves it empty
 * until the texts are parsed. A new merge level needs its member in both lists; with only the
 * first, its text would be read but missing from the walk.
 */
#include "table/records/tower_upgrade_define.h"

#include "table/table_schema.h"

// The first call builds the schema, with initialisation that the language makes thread-safe; later
// calls return the same object, so callers may keep the reference.
const TableSchema<TowerUpgradeDefine>& TowerUpgradeDefine::Schema() {
  static const TableSchema<TowerUpgradeDefine> schema(
      "TowerUpgradeDefine",
      RM_TABLE_COLUMN(TowerUpgradeDefine, Level),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel1),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel2),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel3),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel4),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel5),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel6),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel7),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel8),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel9),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel10),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel11),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel12),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel13),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel14),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel15),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel16),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel17),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel18),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel19),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel20),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel21),
      RM_TABLE_COLUMN(TowerUpgradeDefine, MLevel22),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold1),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold2),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold3),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold4),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold5),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold6),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold7),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold8),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold9),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold10),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold11),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold12),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold13),
      RM_TABLE_COLUMN(TowerUpgradeDefine, CostGold16));
  return schema;
}

// Element 0 is MLevel1 and element 21 is MLevel22. Parsed in this order, element 2 becomes
// MLevels[2], the power of a tower with ComposeLevel 3. Swapped entries would still compile, as
// they share one type, but would give towers the power of another level.
std::span<std::string TowerUpgradeDefine::* const> TowerUpgradeDefine::MLevelColumns() {
  // Static storage is needed because the returned span only points at the array and does not own
  // it.
  static constexpr std::string TowerUpgradeDefine::* kColumns[] = {
    &TowerUpgradeDefine::MLevel1,
    &TowerUpgradeDefine::MLevel2,
    &TowerUpgradeDefine::MLevel3,
    &TowerUpgradeDefine::MLevel4,
    &TowerUpgradeDefine::MLevel5,
    &TowerUpgradeDefine::MLevel6,
    &TowerUpgradeDefine::MLevel7,
    &TowerUpgradeDefine::MLevel8,
    &TowerUpgradeDefine::MLevel9,
    &TowerUpgradeDefine::MLevel10,
    &TowerUpgradeDefine::MLevel11,
    &TowerUpgradeDefine::MLevel12,
    &TowerUpgradeDefine::MLevel13,
    &TowerUpgradeDefine::MLevel14,
    &TowerUpgradeDefine::MLevel15,
    &TowerUpgradeDefine::MLevel16,
    &TowerUpgradeDefine::MLevel17,
    &TowerUpgradeDefine::MLevel18,
    &TowerUpgradeDefine::MLevel19,
    &TowerUpgradeDefine::MLevel20,
    &TowerUpgradeDefine::MLevel21,
    &TowerUpgradeDefine::MLevel22};
  return kColumns;
}
