/*
 * Takes a snapshot of how many rows the tables listed here hold, as name and count pairs, and
 * answers totals and lookups from that list alone, without going back to the registry.
 */
#include "client/config_tables.h"

#include <numeric>

#include "client/boot_error.h"
#include "table/config.h"

namespace client {

std::size_t ConfigTables::TotalRows() const {
  // The std::size_t{0} start value fixes the type of the running sum; a plain 0 would add the
  // counts up in int. An empty list gives 0.
  return std::accumulate(rows.begin(), rows.end(), std::size_t{0},
                         [](std::size_t sum, const auto& table) { return sum + table.second; });
}

std::size_t ConfigTables::RowsOf(const std::string& table) const {
  for (const auto& [name, count] : rows) {
    if (name == table) return count;
  }
  // A listed table with no rows also gives 0, so the result alone cannot tell it from an unknown
  // name.
  return 0;
}

ConfigTables LoadConfigTables() {
  const std::shared_ptr<Config>& config = Config::Instance();
  if (!config) throw BootError("Config.bin failed its header check (\"combin file crack!\")");
  const Config& c = *config;
  ConfigTables tables;
  // RowsOf compares these names exactly, including case, and a table left out here is missing from
  // TotalRows too.
  tables.rows = {
      {"Blessing", c.Blessing.Count()},
      {"Buff", c.Buff.Count()},
      {"Bullet", c.Bullet.Count()},
      {"Common", c.Common.Count()},
      {"Effect", c.Effect.Count()},
      {"Monster", c.Monster.Count()},
      {"EnemyGroup", c.EnemyGroup.Count()},
      {"God", c.God.Count()},
      {"GodSkin", c.GodSkin.Count()},
      {"LevelChallenge", c.LevelChallenge.Count()},
      {"LevelWorld", c.LevelWorld.Count()},
      {"LevelWorldMap", c.LevelWorldMap.Count()},
      {"Model", c.Model.Count()},
      {"ModularUnlock", c.ModularUnlock.Count()},
      {"Rune", c.Rune.Count()},
      {"Skill", c.Skill.Count()},
      {"Tech", c.Tech.Count()},
      {"TechCardUpgrade", c.TechCardUpgrade.Count()},
      {"Tower", c.Tower.Count()},
      {"TowerAdditionAll", c.TowerAdditionAll.Count()},
      {"TowerAdditionLevel", c.TowerAdditionLevel.Count()},
      {"TowerCard", c.TowerCard.Count()},
      {"TowerCardUpgrade", c.TowerCardUpgrade.Count()},
      {"TowerUpgrade", c.TowerUpgrade.Count()},
      {"Units", c.Units.Count()},
  };
  return tables;
}

}  // namespace client
