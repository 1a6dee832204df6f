/*
 * Describes the tower table, the widest of the tower schemas here, as one object that Schema()
 * builds on its first call and returns by reference from then on.
 */
#include "table/records/tower_define.h"

#include "table/table_schema.h"

const TableSchema<TowerDefine>& TowerDefine::Schema() {
  // A static local is constructed exactly once, even if several threads make the first call
  // together. RegisterTowerRecordBindings repeats these names for scripts, so a new column needs
  // an entry there as well.
  static const TableSchema<TowerDefine> schema(
      "TowerDefine",
      RM_TABLE_COLUMN(TowerDefine, Type),
      RM_TABLE_COLUMN(TowerDefine, Name),
      RM_TABLE_COLUMN(TowerDefine, Kind),
      RM_TABLE_COLUMN(TowerDefine, ComposeLevel),
      RM_TABLE_COLUMN(TowerDefine, Star),
      RM_TABLE_COLUMN(TowerDefine, ComposeTarget),
      RM_TABLE_COLUMN(TowerDefine, UpgradeType),
      RM_TABLE_COLUMN(TowerDefine, ModelType),
      RM_TABLE_COLUMN(TowerDefine, AttackFix),
      RM_TABLE_COLUMN(TowerDefine, Model),
      RM_TABLE_COLUMN(TowerDefine, Scale),
      RM_TABLE_COLUMN(TowerDefine, Icon),
      RM_TABLE_COLUMN(TowerDefine, Skill),
      RM_TABLE_COLUMN(TowerDefine, ShowSkill),
      RM_TABLE_COLUMN(TowerDefine, SkillInfo),
      RM_TABLE_COLUMN(TowerDefine, CD),
      RM_TABLE_COLUMN(TowerDefine, Range),
      RM_TABLE_COLUMN(TowerDefine, Crit),
      RM_TABLE_COLUMN(TowerDefine, Info),
      RM_TABLE_COLUMN(TowerDefine, DiscoveryType),
      RM_TABLE_COLUMN(TowerDefine, Power),
      RM_TABLE_COLUMN(TowerDefine, UnlockAward),
      RM_TABLE_COLUMN(TowerDefine, ItemId),
      RM_TABLE_COLUMN(TowerDefine, Assets),
      RM_TABLE_COLUMN(TowerDefine, ModelEffect),
      RM_TABLE_COLUMN(TowerDefine, TargetFlag));
  // The reference stays valid after the call because the object has static storage.
  return schema;
}
