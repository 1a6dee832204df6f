/*
 * Looks up and changes tower and god entries of the set-up record, and decodes its saved paths.
 * Lookups skip null entries and return the first match, so a later duplicate has no effect.
 */
#include "battle/base/battle_info.h"

#include <stdexcept>
#include <string>

#include "battle/base/battle_func.h"

std::shared_ptr<TowerLevel> BattleInfo::FindTowerLevel(std::int32_t towerUpgradeType) const {
  for (const auto& entry : towerLevels) {
    if (entry && entry->upgradeType == towerUpgradeType) return entry;
  }
  return nullptr;
}

std::int32_t BattleInfo::GetTowerLevel(std::int32_t towerUpgradeType) const {
  auto entry = FindTowerLevel(towerUpgradeType);
  return entry ? entry->level : 1;
}

std::int32_t BattleInfo::GetTowerForge(std::int32_t towerUpgradeType) const {
  auto entry = FindTowerLevel(towerUpgradeType);
  return entry ? entry->forge : 0;
}

// The entry is changed in place, so everyone sharing it sees the new level.
void BattleInfo::TowerLevelUp(std::int32_t towerUpgradeType, std::int32_t level) {
  if (auto entry = FindTowerLevel(towerUpgradeType)) {
    entry->level = level;
  } else {
    towerLevels.Add(std::make_shared<TowerLevel>(towerUpgradeType, level, 0));
  }
}

void BattleInfo::TowerForgeUp(std::int32_t towerUpgradeType, std::int32_t forgeLevel) {
  if (auto entry = FindTowerLevel(towerUpgradeType)) {
    entry->forge = forgeLevel;
  } else {
    // Level 1 matches what GetTowerLevel reports without an entry, so adding a forge level leaves
    // the tower's level unchanged.
    towerLevels.Add(std::make_shared<TowerLevel>(towerUpgradeType, 1, forgeLevel));
  }
}

std::shared_ptr<GodInfo> BattleInfo::GetGodById(std::int32_t id) const {
  for (const auto& god : gods) {
    if (god && god->id == id) return god;
  }
  return nullptr;
}

void BattleInfo::GodLevelUp(std::int32_t godId, std::int32_t level) {
  if (auto god = GetGodById(godId)) god->level = level;
}

std::int32_t BattleInfo::GetGodLevel(std::int32_t id) const {
  auto god = GetGodById(id);
  return god ? god->level : 0;
}

std::optional<BattleInfo::PathDictionary> BattleInfo::GetPath() const {
  if (!paths) return std::nullopt;
  PathDictionary result;
  std::size_t number = 0;
  for (const auto& addresses : *paths) {
    // The first cell becomes the key, so an empty path must be refused before cells[0] is read.
    if (addresses.Empty()) {
      throw std::invalid_argument("saved path " + std::to_string(number) + " has no cells");
    }
    // A new list for each path, since lists are reference objects and a reused one could be shared
    // between entries. Addresses -305 and -304 become cells (3, -5) and (3, -4), stored under (3,
    // -5).
    core::List<GridPos> cells;
    for (std::int32_t address : addresses) cells.Add(BattleFunc::Address2GridPos(address));
    result.Set(cells[0], cells);
    ++number;
  }
  return result;
}
