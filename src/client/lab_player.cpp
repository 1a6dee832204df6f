/*
 * Drives a headless battle from a Lua module. The constructor resets the script host, adds a
 * loader for either the packages or the given file's folder, and keeps the module's Start and Step
 * functions. Start gathers the level's facts into Lua tables, taking towers from the config and
 * building cells from the battle's map, and Step hands the battle over before each step. Both need
 * the script host and must come after the constructor; Start is meant to run once, before the
 * first Step.
 */
#include "client/lab_player.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "battle/base/battle_func.h"
#include "battle/battle.h"
#include "battle/lab/headless_battle.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "client/boot_error.h"
#include "core/files.h"
#include "package/package_config.h"
#include "platform/lua/script_preamble.h"
#include "script/lua_manager.h"
#include "script/lua_pak_loader.h"
#include "script/lua_raw_loader.h"
#include "table/config.h"
#include "table/records/tower_define.h"

namespace client {
namespace {

// Looks the host up on each call and turns a missing one into a BootError, so callers can use the
// reference without a check.
Halvern::LuaManager& Host() {
  Halvern::LuaManager* host = Halvern::LuaManager::Instance();
  if (host == nullptr) throw BootError("the script host is gone");
  return *host;
}

// The first merge level of each tower kind, melee, range, magic.
std::vector<const TowerDefine*> FirstTowers(const Config& config) {
  std::vector<const TowerDefine*> towers;
  for (std::int32_t kind : {1, 2, 3}) {
    for (const auto& row : config.Tower) {
      // Kind 3 also accepts a row whose kind is none of 1, 2 and 3. The first match in table order
      // wins, and a kind without a level 1 row adds nothing, so the list can be shorter than
      // three.
      if (row && row->ComposeLevel == 1 && (row->Kind == kind || (kind == 3 && row->Kind != 1 && row->Kind != 2))) {
        towers.push_back(row.get());
        break;
      }
    }
  }
  return towers;
}

// Free cells beside the paths, nearest the start first, then every other free cell in cell order.
std::vector<std::int32_t> CandidateCells(const Battle& battle) {
  const MapData& data = *battle.map->mapData;
  std::vector<std::int32_t> cells;
  std::set<std::int32_t> taken;
  std::set<std::int32_t> onPath;
  // The cells of all paths are collected before the search, so that a cell beside one path is not
  // offered when another path runs through it.
  for (const auto& [start, path] : battle.map->paths) {
    for (const GridPos& cell : path->path) onPath.insert(BattleFunc::GridPos2Address(cell));
  }
  auto freeCell = [&](GridPos cell) {
    const MapGrid* grid = data.mapGrids.Find(cell);
    const std::int32_t address = BattleFunc::GridPos2Address(cell);
    return grid != nullptr && grid->brush == Brush::Empty && onPath.count(address) == 0 && taken.count(address) == 0;
  };
  for (const auto& [start, path] : battle.map->paths) {
    for (const GridPos& cell : path->path) {
      // A path cell (3,2) proposes (4,2), (2,2), (3,3) and (3,1), in that order. Cells off the map
      // have no grid and are refused by freeCell.
      for (GridPos next : {GridPos{cell.x + 1, cell.y}, GridPos{cell.x - 1, cell.y}, GridPos{cell.x, cell.y + 1}, GridPos{cell.x, cell.y - 1}}) {
        if (!freeCell(next)) continue;
        const std::int32_t address = BattleFunc::GridPos2Address(next);
        // At a bend, one cell can touch two path cells; marking it as taken keeps it from being
        // listed twice.
        taken.insert(address);
        cells.push_back(address);
      }
    }
  }
  // The cells found beside the paths are already taken, so this pass adds just the remaining free
  // ones.
  for (const auto& [pos, grid] : data.mapGrids) {
    if (!freeCell(pos)) continue;
    taken.insert(BattleFunc::GridPos2Address(pos));
    cells.push_back(BattleFunc::GridPos2Address(pos));
  }
  return cells;
}

}  // namespace

LabPlayer::LabPlayer(const std::string& file) {
  Halvern::LuaManager& host = Host();
  host.Reset();
  std::string module = kDefaultModule;
  if (file.empty()) {
    auto loader = std::make_shared<Halvern::LuaPakLoader>();
    for (const std::string& path : Halvern::PackageConfig::SearchPathList) loader->AddSearchPath(path);
    host.AddLoader(std::move(loader));
  } else {
    // Made absolute so that a bare file name still has a parent folder: "bot.lua" gives the
    // current folder as search path and "bot" as module name.
    const std::filesystem::path path = std::filesystem::absolute(file);
    if (!std::filesystem::is_regular_file(path)) throw BootError("no player script " + file);
    auto loader = std::make_shared<Halvern::LuaRawLoader>();
    loader->AddSearchPath(path.parent_path().string());
    host.AddLoader(std::move(loader));
    module = path.stem().string();
  }
  module_ = host.Require().Invoke<engine::lua::ScriptTable>(module);
  if (module_.Empty()) throw BootError("the player script " + (file.empty() ? module : file) + " returned no table");
  // A module may leave out either function; Start and Step test for an empty one and then do
  // nothing.
  start_ = module_.Get<engine::lua::ScriptFunction>("Start");
  step_ = module_.Get<engine::lua::ScriptFunction>("Step");
}

void LabPlayer::Start(const std::shared_ptr<HeadlessBattle>& battle) {
  if (start_.Empty()) return;
  engine::lua::Vm& vm = Host().LuaEnv();
  const engine::lua::ScriptTable lab = vm.NewTable();
  lab.Set("level", battle->Setup().mapId);
  lab.Set("waves", battle->WaveCount());
  lab.Set("startGold", kStartGold);
  const engine::lua::ScriptTable towers = vm.NewTable();
  if (const auto& config = Config::Instance()) {
    // Lua sequences start at 1, so that the script can walk the table with ipairs and take its
    // length.
    lua_Integer index = 1;
    for (const TowerDefine* row : FirstTowers(*config)) {
      const engine::lua::ScriptTable tower = vm.NewTable();
      tower.Set("kind", row->Kind);
      tower.Set("type", row->Type);
      tower.Set("upgradeType", row->UpgradeType);
      towers.Set(index++, tower);
    }
  }
  lab.Set("towers", towers);
  const engine::lua::ScriptTable cells = vm.NewTable();
  lua_Integer index = 1;
  for (std::int32_t address : CandidateCells(battle->GetBattle())) cells.Set(index++, address);
  lab.Set("cells", cells);
  start_.Call(battle, lab);
}

void LabPlayer::Step(const std::shared_ptr<HeadlessBattle>& battle) {
  if (!step_.Empty()) step_.Call(battle);
}

}  // namespace client
