/*
 * Makes the tower records, with their additions, cards and upgrades, available to scripts. One
 * function walks through the types; for each it opens a class entry in the caller's registry, adds
 * a constructor without arguments, and then attaches the fields one after another. Nothing is kept
 * here between calls, so all results live in the registry. The table schemas are built elsewhere
 * and are not consulted, which means that a renamed or added field has to be carried over to these
 * lists by hand.
 */
#include "table/records/record_bindings.h"

#include "platform/lua/binding.h"
#include "table/records/tower_addition_all_define.h"
#include "table/records/tower_addition_level_define.h"
#include "table/records/tower_card_define.h"
#include "table/records/tower_card_upgrade_define.h"
#include "table/records/tower_define.h"
#include "table/records/tower_upgrade_define.h"

void RegisterTowerRecordBindings(engine::lua::Registry& registry) {
  // The argument-free constructor applies the member initializers of the struct, so a row created
  // by a script starts with 0 in all four fields until they are set.
  registry.Class<TowerAdditionAllDefine>("TowerAdditionAllDefine")
      .Constructor<>()
      .Field("Id", &TowerAdditionAllDefine::Id)
      .Field("Level", &TowerAdditionAllDefine::Level)
      .Field("Addition", &TowerAdditionAllDefine::Addition)
      .Field("AdditionHero", &TowerAdditionAllDefine::AdditionHero);

  // The names match the column names in TowerAdditionLevelDefine::Schema(), so scripts and table
  // data speak of the same fields. Changing only the string here would break scripts that use the
  // old name, without any compile error.
  registry.Class<TowerAdditionLevelDefine>("TowerAdditionLevelDefine")
      .Constructor<>()
      .Field("Id", &TowerAdditionLevelDefine::Id)
      .Field("Level", &TowerAdditionLevelDefine::Level)
      .Field("Addition", &TowerAdditionLevelDefine::Addition);

  // RegisterTowerCardRecordBindings registers this type with the same fields. Keep the two lists
  // in step when the card record changes.
  registry.Class<TowerCardDefine>("TowerCardDefine")
      .Constructor<>()
      .Field("UpgradeType", &TowerCardDefine::UpgradeType)
      .Field("CardKind", &TowerCardDefine::CardKind)
      .Field("TowerName", &TowerCardDefine::TowerName)
      .Field("TowerInfo", &TowerCardDefine::TowerInfo)
      .Field("Icon", &TowerCardDefine::Icon)
      .Field("ItemId", &TowerCardDefine::ItemId);

  // This field list also appears in RegisterTowerCardRecordBindings, so an edit here belongs there
  // too.
  registry.Class<TowerCardUpgradeDefine>("TowerCardUpgradeDefine")
      .Constructor<>()
      .Field("Id", &TowerCardUpgradeDefine::Id)
      .Field("CardKind", &TowerCardUpgradeDefine::CardKind)
      .Field("Level", &TowerCardUpgradeDefine::Level)
      .Field("Cost", &TowerCardUpgradeDefine::Cost)
      .Field("Addition", &TowerCardUpgradeDefine::Addition)
      .Field("TowerLevelMax", &TowerCardUpgradeDefine::TowerLevelMax);

  // The 26 names and their order equal those in TowerDefine::Schema(), which allows a line-by-line
  // comparison of the two lists after a change.
  registry.Class<TowerDefine>("TowerDefine")
      .Constructor<>()
      .Field("Type", &TowerDefine::Type)
      .Field("Name", &TowerDefine::Name)
      .Field("Kind", &TowerDefine::Kind)
      .Field("ComposeLevel", &TowerDefine::ComposeLevel)
      .Field("Star", &TowerDefine::Star)
      .Field("ComposeTarget", &TowerDefine::ComposeTarget)
      .Field("UpgradeType", &TowerDefine::UpgradeType)
      .Field("ModelType", &TowerDefine::ModelType)
      .Field("AttackFix", &TowerDefine::AttackFix)
      .Field("Model", &TowerDefine::Model)
      .Field("Scale", &TowerDefine::Scale)
      .Field("Icon", &TowerDefine::Icon)
      .Field("Skill", &TowerDefine::Skill)
      .Field("ShowSkill", &TowerDefine::ShowSkill)
      .Field("SkillInfo", &TowerDefine::SkillInfo)
      .Field("CD", &TowerDefine::CD)
      .Field("Range", &TowerDefine::Range)
      .Field("Crit", &TowerDefine::Crit)
      .Field("Info", &TowerDefine::Info)
      .Field("DiscoveryType", &TowerDefine::DiscoveryType)
      .Field("Power", &TowerDefine::Power)
      .Field("UnlockAward", &TowerDefine::UnlockAward)
      .Field("ItemId", &TowerDefine::ItemId)
      .Field("Assets", &TowerDefine::Assets)
      .Field("ModelEffect", &TowerDefine::ModelEffect)
      .Field("TargetFlag", &TowerDefine::TargetFlag);

  // Every numbered field needs its own entry, as a member pointer is fixed at compile time and
  // cannot be formed from a number in a loop. The MLevel names run from 1 to 22 without a gap. The
  // CostGold names start with one that has no number, run from 1 to 13 and go on with 16, so a
  // script must not assume that a CostGold name exists for each MLevel name.
  registry.Class<TowerUpgradeDefine>("TowerUpgradeDefine")
      .Constructor<>()
      .Field("Level", &TowerUpgradeDefine::Level)
      .Field("MLevel1", &TowerUpgradeDefine::MLevel1)
      .Field("MLevel2", &TowerUpgradeDefine::MLevel2)
      .Field("MLevel3", &TowerUpgradeDefine::MLevel3)
      .Field("MLevel4", &TowerUpgradeDefine::MLevel4)
      .Field("MLevel5", &TowerUpgradeDefine::MLevel5)
      .Field("MLevel6", &TowerUpgradeDefine::MLevel6)
      .Field("MLevel7", &TowerUpgradeDefine::MLevel7)
      .Field("MLevel8", &TowerUpgradeDefine::MLevel8)
      .Field("MLevel9", &TowerUpgradeDefine::MLevel9)
      .Field("MLevel10", &TowerUpgradeDefine::MLevel10)
      .Field("MLevel11", &TowerUpgradeDefine::MLevel11)
      .Field("MLevel12", &TowerUpgradeDefine::MLevel12)
      .Field("MLevel13", &TowerUpgradeDefine::MLevel13)
      .Field("MLevel14", &TowerUpgradeDefine::MLevel14)
      .Field("MLevel15", &TowerUpgradeDefine::MLevel15)
      .Field("MLevel16", &TowerUpgradeDefine::MLevel16)
      .Field("MLevel17", &TowerUpgradeDefine::MLevel17)
      .Field("MLevel18", &TowerUpgradeDefine::MLevel18)
      .Field("MLevel19", &TowerUpgradeDefine::MLevel19)
      .Field("MLevel20", &TowerUpgradeDefine::MLevel20)
      .Field("MLevel21", &TowerUpgradeDefine::MLevel21)
      .Field("MLevel22", &TowerUpgradeDefine::MLevel22)
      .Field("CostGold", &TowerUpgradeDefine::CostGold)
      .Field("CostGold1", &TowerUpgradeDefine::CostGold1)
      .Field("CostGold2", &TowerUpgradeDefine::CostGold2)
      .Field("CostGold3", &TowerUpgradeDefine::CostGold3)
      .Field("CostGold4", &TowerUpgradeDefine::CostGold4)
      .Field("CostGold5", &TowerUpgradeDefine::CostGold5)
      .Field("CostGold6", &TowerUpgradeDefine::CostGold6)
      .Field("CostGold7", &TowerUpgradeDefine::CostGold7)
      .Field("CostGold8", &TowerUpgradeDefine::CostGold8)
      .Field("CostGold9", &TowerUpgradeDefine::CostGold9)
      .Field("CostGold10", &TowerUpgradeDefine::CostGold10)
      .Field("CostGold11", &TowerUpgradeDefine::CostGold11)
      .Field("CostGold12", &TowerUpgradeDefine::CostGold12)
      .Field("CostGold13", &TowerUpgradeDefine::CostGold13)
      .Field("CostGold16", &TowerUpgradeDefine::CostGold16)
      .Field("MLevels", &TowerUpgradeDefine::MLevels);
}
