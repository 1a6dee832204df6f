/*
 * Exposes the tower-card record and its upgrade record to scripts, by adding both types to the
 * registry the caller supplies.
 */
#include "table/records/record_bindings.h"

#include "platform/lua/binding.h"
#include "table/records/tower_card_define.h"
#include "table/records/tower_card_upgrade_define.h"

void RegisterTowerCardRecordBindings(engine::lua::Registry& registry) {
  // The same type and fields are registered in RegisterTowerRecordBindings; change both lists
  // together.
  registry.Class<TowerCardDefine>("TowerCardDefine")
      .Constructor<>()
      .Field("UpgradeType", &TowerCardDefine::UpgradeType)
      .Field("CardKind", &TowerCardDefine::CardKind)
      .Field("TowerName", &TowerCardDefine::TowerName)
      .Field("TowerInfo", &TowerCardDefine::TowerInfo)
      .Field("Icon", &TowerCardDefine::Icon)
      .Field("ItemId", &TowerCardDefine::ItemId);

  // Cost, Level and the other numbers are integers in the record; Addition is the only float among
  // these fields.
  registry.Class<TowerCardUpgradeDefine>("TowerCardUpgradeDefine")
      .Constructor<>()
      .Field("Id", &TowerCardUpgradeDefine::Id)
      .Field("CardKind", &TowerCardUpgradeDefine::CardKind)
      .Field("Level", &TowerCardUpgradeDefine::Level)
      .Field("Cost", &TowerCardUpgradeDefine::Cost)
      .Field("Addition", &TowerCardUpgradeDefine::Addition)
      .Field("TowerLevelMax", &TowerCardUpgradeDefine::TowerLevelMax);
}
