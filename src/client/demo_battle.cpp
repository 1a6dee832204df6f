#include "client/demo_battle.h"

#include <cmath>

#include "app/log.h"
#include "battle/base/battle_event.h"
#include "battle/base/battle_func.h"
#include "battle/base/battle_record.h"
#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/battle_update.h"
#include "battle/map.h"
#include "battle/spawn_mgr.h"
#include "battle/units/tower.h"
#include "client/boot_error.h"
#include "platform/engine/scene_object.h"
#include "table/config.h"

namespace client {
namespace {

using Halvern::Log;
using RecordType = BattleRecord::RecordType;

constexpr std::int32_t kEmptyCell = 0;  // the map's brush value of a free cell
constexpr std::size_t kTowers = 3;

// The first free cells of the map, in cell order: cell i of a map w wide is (i mod w, -(i div w)).
std::vector<GridPos> FreeCells(const LevelWorldMapDefine& map, std::size_t count) {
  std::vector<GridPos> cells;
  if (map.SizeX <= 0 || map.MapStr.Count() != static_cast<std::size_t>(map.SizeX) * static_cast<std::size_t>(map.SizeY)) {
    return cells;
  }
  for (std::size_t i = 0; i < map.MapStr.Count() && cells.size() < count; ++i) {
    if (map.MapStr[i] != kEmptyCell) continue;
    const auto index = static_cast<std::int32_t>(i);
    cells.emplace_back(index % map.SizeX, -(index / map.SizeX));
  }
  return cells;
}

std::int32_t TowerId(std::size_t index) { return static_cast<std::int32_t>(index) + 1; }

}  // namespace

DemoBattle::DemoBattle() : report_(std::make_shared<BattleReport>()) {
  const std::shared_ptr<Config>& config = Config::Instance();
  if (!config || config->LevelWorld.Count() == 0) throw BootError("the tables hold no level for the demo battle");
  const LevelWorldDefine& level = *config->LevelWorld[0];
  const auto map = config->GetLevelWorldMapById(level.MapId);
  if (!map) throw BootError("level " + std::to_string(level.Id) + " names map " + std::to_string(level.MapId) + ", which the tables lack");
  if (config->Tower.Count() < kTowers) throw BootError("the tables hold fewer than three tower types");
  cells_ = FreeCells(*map, kTowers + 1);
  if (cells_.size() < kTowers + 1) throw BootError("map " + map->MapName + " has fewer than four free cells");
  report_->levelId = level.Id;
  report_->mapName = map->MapName;

  engine::SceneObject* agent = engine::SceneObject::Create("BattleAgent");
  engine::SceneObject* pool = engine::SceneObject::Create("BattlePool", agent);
  engine::SceneObject* panel = engine::SceneObject::Create("BattlePanel", agent);
  BattleInfo info;
  info.mapId = level.Id;
  info.wave = 1;
  info.uiPanel = &panel->GetTransform();
  battle_ = Battle::Create(info);
  battle_->poolRoot = &pool->GetTransform();
  battle_->map->Init(level.Id);

  // The handlers write into the shared report, which outlives this object if the battle does.
  BattleEvent& events = *battle_->battleEvent;
  const std::shared_ptr<BattleReport> report = report_;
  events.GameOverEvent.Add([report](bool win) { report->win = win; });
  events.MonsterSpawned.Add([report](std::int32_t) { ++report->monstersSpawned; });
  events.KillEnemyEvent.Add([report] { ++report->kills; });

  for (std::size_t i = 0; i < kTowers; ++i) {
    const std::int32_t type = config->Tower[i]->Type;
    report_->towerTypes.push_back(type);
    engine::SceneObject* tower = engine::SceneObject::Create("Tower " + std::to_string(TowerId(i)));
    battle_->battleRecord->Record(
        {RecordType::BuildTower, {TowerId(i), type, BattleFunc::GridPos2Address(cells_[i])}, tower});
  }
  // The battle's own clock decides the rest: after half a second tower 2 moves to the spare cell
  // and tower 3 is sold; at 0.8 s the wave starts.
  std::weak_ptr<Battle> battle = battle_;
  const std::int32_t spare = BattleFunc::GridPos2Address(cells_[kTowers]);
  battle_->battleTimer->TimeOut(0.5f, [battle, spare] {
    if (auto b = battle.lock()) {
      b->battleRecord->Record({RecordType::MoveTower, {TowerId(1), spare}, {}});
      b->battleRecord->Record({RecordType::SellTower, {TowerId(2)}, {}});
    }
  });
  battle_->battleTimer->TimeOut(0.8f, [battle, report] {
    if (auto b = battle.lock()) {
      b->map->GenNewPath();  // around the towers as they now stand
      for (const auto& [start, path] : b->map->paths) report->pathCells.push_back(path->path.Count());
      b->battleState = BattleState::Run;
    }
  });

  BattleUpdate* driver = agent->AddComponent<BattleUpdate>();
  driver->Init(battle_);
  driver_ = driver;
  Log::Info("Demo battle on level", level.Id, "(" + map->MapName + "):", kTowers, "towers queued");
}

// The battle stops stepping with its scene object.
DemoBattle::~DemoBattle() {
  if (BattleUpdate* driver = driver_.Get()) engine::Destroy(driver->GetSceneObject());
}

void DemoBattle::Poll() {
  if (finished_) return;
  BattleUpdate* driver = driver_.Get();
  if (driver == nullptr) {
    Fail("the battle's scene object is gone");
    return;
  }
  report_->steps = std::llround(driver->nextGameTime / static_cast<double>(driver->frameLen));
  if (report_->towersBuilt == 0) report_->towersBuilt = battle_->towers.Count();
  if (battle_->towers.Count() == kTowers - 1 && !report_->sold) {
    report_->sold = true;
    const auto moved = battle_->GetTower(cells_[kTowers]);
    report_->moved = moved && moved->towerId == TowerId(1);
  }
  report_->towersLeft = battle_->towers.Count();
  for (std::size_t cells : report_->pathCells) {
    if (cells == 0) {
      Fail("the map has no monster path around the towers");
      return;
    }
  }
  if (report_->win.has_value()) {
    Log::Info("Demo battle over after", report_->steps, "steps:", *report_->win ? "won" : "lost", "with",
              report_->monstersSpawned, "monsters spawned");
    finished_ = true;
  } else if (report_->steps >= kStepLimit) {
    Fail("the battle did not end within " + std::to_string(kStepLimit) + " steps");
  }
}

void DemoBattle::Fail(std::string why) {
  report_->error = std::move(why);
  finished_ = true;
}

}  // namespace client
