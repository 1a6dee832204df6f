/*
 * Loads a level from the config tables into a Map and manages its monster paths. Init picks the
 * table by the battle's mode, builds the grid and registers an empty path for each start cell.
 * SetPath, called directly or through SetSavedPath and GenNewPath, checks new paths, fills those
 * entries and refreshes the path view. Init has to come first, because paths are accepted only for
 * registered starts.
 */
#include "battle/map.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "battle/battle_gone_error.h"
#include "battle/base/battle_info.h"
#include "battle/base/battle_log.h"
#include "battle/battle.h"
#include "battle/map/path_find.h"
#include "table/config.h"

namespace {

// Returns a plain reference that keeps nothing alive, so the tables must stay loaded while it is
// used.
const Config& Tables() {
  const std::shared_ptr<Config>& config = Config::Instance();
  if (!config) throw std::invalid_argument("Map.Init: the config tables are not loaded");
  return *config;
}

std::string PathText(const core::List<GridPos>& cells) {
  std::string text;
  for (const GridPos& cell : cells) text += cell.ToString();
  return text;
}

}  // namespace

void Map::Init(std::int32_t id) { Init(id, Tables()); }

// The values are gathered in locals and assigned after the lookups, so an unknown level or grid
// throws with the map still as it was.
void Map::Init(std::int32_t id, const Config& config) {
  const bool challenge = LockBattle(battle)->battleInfo.battleMode == BattleMode::Challenge;
  std::int32_t gridId = 0;
  std::int32_t style = 0;
  core::List<std::int32_t> levels;
  core::List<std::string> lifeRates;
  std::string goldRate;
  float enemies = 1;
  if (challenge) {
    const auto& level = config.GetLevelChallengeById(id);
    if (!level) throw std::invalid_argument("Map.Init: no challenge level " + std::to_string(id));
    const LevelChallengeDefine& row = *level;
    gridId = row.MapId;
    style = row.Style;
    // One group and one rate, wrapped in lists so that a challenge has the same shape as a world
    // level.
    levels = {row.EnemyGroup};
    goldRate = "0";  // challenge monsters drop no gold
    lifeRates = {row.AdditionHp};
    enemies = row.EnemyNumber;
  } else {
    const auto& level = config.GetLevelWorldById(id);
    if (!level) throw std::invalid_argument("Map.Init: no world level " + std::to_string(id));
    const LevelWorldDefine& row = *level;
    gridId = row.MapId;
    style = row.Style;
    levels = row.Levels;
    goldRate = row.Gold;
    lifeRates = row.AdditionHp;
  }
  std::shared_ptr<MapData> grid;
  // The grid is rebuilt only when its id changes; a null grid below means the current one is kept.
  if (gridId != levelWorldMapId) {
    const auto& map = config.GetLevelWorldMapById(gridId);
    if (!map) {
      throw std::invalid_argument("Map.Init: level " + std::to_string(id) + " names grid " + std::to_string(gridId) +
                                  ", which the tables lack");
    }
    const LevelWorldMapDefine& row = *map;
    grid = std::make_shared<MapData>(row.MapStr, row.SizeX, row.SizeY);
    // A grid without cells is logged, not thrown, so Init still completes with it.
    if (grid->mapGrids.Empty()) {
      BattleLog::LogError("Map.Init: grid", gridId, "holds", row.MapStr.Count(), "cells, not", row.SizeX, "x",
                          row.SizeY, "; the level cannot be played");
    }
  }

  mapStyle = style;
  mapLevels = levels;
  gold = goldRate;
  additionHp = lifeRates;
  enemyNumber_ = enemies;
  if (!grid) return;  // the same grid: grid and paths stay
  levelWorldMapId = gridId;
  mapData = grid;
  // Starts of the old grid must go, and each new one needs a MapPath object, because SetPath fills
  // existing entries and adds none.
  paths.Clear();
  for (const GridPos& start : mapData->starts) paths.Set(start, std::make_shared<MapPath>());
}

// Changes nothing, so SetPath can check the whole set before it installs the first path.
void Map::CheckPaths(const PathDictionary& pathDict) const {
  for (const auto& [start, cells] : pathDict) {
    const std::string from = "Map.SetPath: the path from " + start.ToString();
    if (!paths.ContainsKey(start)) throw std::invalid_argument("Map.SetPath: " + start.ToString() + " is not a start cell of the map");
    if (cells.Empty()) throw std::invalid_argument(from + " has no cells");
    // A new set for each path: one path may not revisit a cell, but two paths may share cells.
    std::unordered_set<GridPos> seen;
    for (std::size_t i = 0; i < cells.Count(); ++i) {
      if (!seen.insert(cells[i]).second) throw std::invalid_argument(from + " visits " + cells[i].ToString() + " twice");
      if (i == 0) continue;
      // Subtracts in 64 bits so that extreme coordinates cannot overflow. From (2,3) to (2,4) the
      // sum is 1 and passes; the diagonal to (3,4) gives 2 and is refused.
      const std::int64_t dx = std::llabs(static_cast<std::int64_t>(cells[i].x) - cells[i - 1].x);
      const std::int64_t dy = std::llabs(static_cast<std::int64_t>(cells[i].y) - cells[i - 1].y);
      if (dx + dy != 1) {
        throw std::invalid_argument(from + " steps from " + cells[i - 1].ToString() + " to " + cells[i].ToString() +
                                    ", which are not neighbours");
      }
    }
  }
}

void Map::SetPath(const std::optional<PathDictionary>& pathDict) {
  if (!pathDict) return;
  CheckPaths(*pathDict);
  for (const auto& [start, cells] : *pathDict) paths.At(start)->SetPath(cells);

  // The view is given all non-empty paths, including those of starts that pathDict does not
  // mention and that keep their earlier path.
  std::vector<core::List<GridPos>> installed;
  for (const auto& [start, path] : paths) {
    if (path && !path->path.Empty()) installed.push_back(path->path);
  }
  engine::Transform* root = LockBattle(battle)->poolRoot.Get();
  autoTilePath->GenPathView(installed, root != nullptr ? root->GetSceneObject() : nullptr, mapStyle);
}

// True means no path was refused, not that one was installed: a record without paths also returns
// true. Exceptions other than invalid_argument pass through.
bool Map::SetSavedPath(const BattleInfo& battleInfo) {
  try {
    SetPath(battleInfo.GetPath());
    return true;
  } catch (const std::invalid_argument& error) {
    BattleLog::LogError("saved paths ignored:", error.what());
    return false;
  }
}

void Map::GenNewPath() {
  PathFind search;
  auto found = search.Find(*mapData, LockBattle(battle)->GetTowerData());
  // When no path is found with the towers considered, the search runs again without them. If that
  // fails too, the current paths stay.
  if (!found) found = search.Find(*mapData, {});
  if (found) SetPath(found);
}

bool Map::IsOnPath(GridPos vector2Int) const {
  for (const auto& [start, path] : paths) {
    if (path && path->pathIndexMap.ContainsKey(vector2Int)) return true;
  }
  return false;
}

void Map::PrintPath() const {
  for (const auto& [start, path] : paths) {
    BattleLog::Log("path from", start.ToString() + ":", path ? PathText(path->path) : std::string("none"));
  }
}
