#include "table/table_catalog.h"

#include <algorithm>
#include <array>

#include "table/common_define.h"
#include "table/god_skin_define.h"
#include "table/tech_card_upgrade_define.h"
#include "table/tower_card_define.h"
#include "table/units_define.h"

namespace {

// Field numbers of the top-level record; the numbers in between belong to no table.
const TypedTableEntry<CommonDefine> kCommon("Common", 6);
const TypedTableEntry<GodSkinDefine> kGodSkin("GodSkin", 18);
const TypedTableEntry<TechCardUpgradeDefine> kTechCardUpgrade("TechCardUpgrade", 36);
const TypedTableEntry<TowerCardDefine> kTowerCard("TowerCard", 40);
const TypedTableEntry<UnitsDefine> kUnits("Units", 43);

const std::array<const TableEntry*, 5> kTables = {&kCommon, &kGodSkin, &kTechCardUpgrade, &kTowerCard, &kUnits};

}  // namespace

std::span<const TableEntry* const> TableCatalog::Tables() { return kTables; }

const TableEntry* TableCatalog::FindByName(std::string_view name) {
  const auto found = std::find_if(kTables.begin(), kTables.end(), [&](const TableEntry* t) { return t->Name() == name; });
  return found == kTables.end() ? nullptr : *found;
}

const TableEntry* TableCatalog::FindByFieldNumber(std::uint32_t fieldNumber) {
  const auto found =
      std::find_if(kTables.begin(), kTables.end(), [&](const TableEntry* t) { return t->FieldNumber() == fieldNumber; });
  return found == kTables.end() ? nullptr : *found;
}
