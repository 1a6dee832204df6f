// The battle's grid map: the grid of the current level, one monster path per start cell, and
// the per-level numbers that the spawner and the monsters read.
//
// Init loads a level (a challenge level in challenge battles): its wave numbers always, its grid
// only when the level uses another grid than the one loaded, which empties the paths (new
// MapPath objects; monsters keep the ones they walk). SetPath installs paths all or nothing:
// every key must be a start cell, every list non-empty, free of repeats and made of neighbouring
// cells, else it throws std::invalid_argument and changes nothing; after an install the path
// tiles are drawn anew from all installed paths, in map order. GenNewPath searches paths around
// the current towers, or around none if that fails, and installs them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/base/grid_pos.h"
#include "battle/map/auto_tile_path.h"
#include "battle/map/map_data.h"
#include "battle/map/map_path.h"
#include "core/dictionary.h"
#include "core/list.h"

class Battle;
class Config;
struct BattleInfo;

class Map {
 public:
  using PathDictionary = core::Dictionary<GridPos, core::List<GridPos>>;

  explicit Map(std::weak_ptr<Battle> battle_) : battle(std::move(battle_)) {}

  std::weak_ptr<Battle> battle;
  std::shared_ptr<MapData> mapData = std::make_shared<MapData>();
  // The path tiles, redrawn from every installed path whenever paths are installed.
  const std::shared_ptr<AutoTilePath> autoTilePath = std::make_shared<AutoTilePath>();
  // Start cell to its path, in the order of the start cells: the order in which monsters are
  // handed paths and paths are reported to the scripts.
  core::Dictionary<GridPos, std::shared_ptr<MapPath>> paths;
  // Id of the grid currently loaded; -1 until the first load.
  std::int32_t levelWorldMapId = -1;
  std::int32_t mapStyle = 0;
  // Enemy group of each wave, index wave - 1.
  core::List<std::int32_t> mapLevels;
  // Life multiplier of each wave (or one for all), a big integer in decimal.
  core::List<std::string> additionHp;
  // Gold multiplier, a big integer in decimal.
  std::string gold;

  const core::List<std::int32_t>& MapLevels() const { return mapLevels; }
  const core::List<std::string>& AdditionHp() const { return additionHp; }
  const std::string& Gold() const { return gold; }
  // Factor on the number of monsters of every troop.
  float EnemyNumber() const { return enemyNumber_; }

  // Loads level id of the battle's mode from Config::Instance (or the given tables). A level or
  // grid the tables lack throws std::invalid_argument and changes nothing.
  void Init(std::int32_t id);
  void Init(std::int32_t id, const Config& config);
  // Installs the given paths; starts not named keep theirs. Nothing for nullopt.
  void SetPath(const std::optional<PathDictionary>& pathDict);
  // Installs the saved paths of a set-up record; paths that fail the checks are logged and
  // ignored, leaving the installed ones. False when nothing was installed for that reason.
  bool SetSavedPath(const BattleInfo& battleInfo);
  // Paths around the current towers, else around none; nothing changes when neither exists.
  void GenNewPath();
  bool IsOnPath(GridPos vector2Int) const;
  // Starts or stops the blinking of the path tiles.
  void SetPathBlink(bool blink) { autoTilePath->SetPathBlink(blink); }
  // Writes every path's cells to the battle log.
  void PrintPath() const;

 private:
  // Throws std::invalid_argument naming the first fault of the paths.
  void CheckPaths(const PathDictionary& pathDict) const;

  float enemyNumber_ = 1;
};
