// The set-up record of a battle, filled by the scripts. A value type: the battle keeps its own
// copy, but the list members and the Rainbow are reference objects shared with the caller's
// record.
//
// runes and paths may be absent (std::nullopt), which differs from empty: absent runes also
// leave out the bonuses of won challenges, and absent paths install nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "battle/base/battle_mode.h"
#include "battle/base/god_info.h"
#include "battle/base/grid_pos.h"
#include "battle/base/rainbow.h"
#include "battle/base/rune.h"
#include "battle/base/tech.h"
#include "battle/base/tower_level.h"
#include "core/dictionary.h"
#include "core/list.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector3.h"

struct BattleInfo {
  using PathDictionary = core::Dictionary<GridPos, core::List<GridPos>>;

  std::int32_t mapId = 0;
  std::int32_t wave = 0;
  // Best progress so far: level id * 100 + wave.
  std::int32_t best = 0;
  core::List<std::int32_t> buffs;
  core::List<std::shared_ptr<TowerLevel>> towerLevels;
  std::optional<core::List<std::shared_ptr<Rune>>> runes;
  core::List<std::shared_ptr<Tech>> techs;
  // Saved monster paths, each a list of cell addresses from a start cell to the end cell.
  std::optional<core::List<core::List<std::int32_t>>> paths;
  core::List<std::int32_t> towerKindLevels;
  core::List<std::shared_ptr<GodInfo>> gods;
  std::shared_ptr<Rainbow> rainbow;
  std::int32_t serverTime = 0;
  std::int32_t challengeId = 0;
  engine::Vector3 goldPosition;
  engine::Vector3 rainbowPosition;
  bool powerSave = false;
  BattleMode battleMode = BattleMode::Pve;
  engine::Ref<engine::Transform> uiPanel;
  // Seed of the battle's random source (BattleRandom): the same set-up, seed and commands give
  // the same battle.
  std::uint32_t seed = 0;

  // Level of the first towerLevels entry of that upgrade type; 1 when there is none.
  std::int32_t GetTowerLevel(std::int32_t towerUpgradeType) const;
  // Its forge level; 0 when there is none.
  std::int32_t GetTowerForge(std::int32_t towerUpgradeType) const;
  // Sets the entry's level, or appends (type, level, forge 0).
  void TowerLevelUp(std::int32_t towerUpgradeType, std::int32_t level);
  // Sets the entry's forge level, or appends (type, level 1, forgeLevel).
  void TowerForgeUp(std::int32_t towerUpgradeType, std::int32_t forgeLevel);
  // Sets the level of the gods entry with that id; nothing when there is none.
  void GodLevelUp(std::int32_t godId, std::int32_t level);
  // That entry's level; 0 when there is none.
  std::int32_t GetGodLevel(std::int32_t id) const;
  // The entry, or null.
  std::shared_ptr<GodInfo> GetGodById(std::int32_t id) const;
  // The saved paths as a dictionary from each path's first cell to its cells, in list order;
  // nullopt when paths is absent. Throws std::invalid_argument for an empty path.
  std::optional<PathDictionary> GetPath() const;

 private:
  std::shared_ptr<TowerLevel> FindTowerLevel(std::int32_t towerUpgradeType) const;
};
