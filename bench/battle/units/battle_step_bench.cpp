// One battle step with 60 working towers (standing, their state machines stepped) and 400
// monsters walking a bent path of 107 cells, against a baseline that moves 400 plain points
// along the same corners with the same rule and nothing else. Monsters that come near the end
// are put back at the start by both, so that the load stays the same over any number of steps.
// The "x_real_time" counter is how many times faster than real time (10 steps a second) a step
// runs. Skills are not linked here: the towers' casting cost is not in this figure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/base/battle_define.h"
#include "battle/battle.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "battle/spawn_mgr.h"
#include "battle/units/monster.h"
#include "battle/units/monster_run_state.h"
#include "battle/units/state_machine.h"
#include "battle/units/tower.h"
#include "battle/units/unit_machines.h"
#include "platform/engine/app.h"

namespace {

constexpr int kTowers = 60;
constexpr int kMonsters = 400;
constexpr float kSpeed = 1.5f;
// A serpentine of 9 rows of 11 cells joined by single cells: 107 cells, a turn at every row end.
core::List<GridPos> Serpentine() {
  core::List<GridPos> cells;
  for (int row = 0; row < 9; ++row) {
    for (int i = 0; i < 11; ++i) {
      const int x = row % 2 == 0 ? i : 10 - i;
      cells.Add({x, -2 * row});
    }
    if (row < 8) cells.Add({row % 2 == 0 ? 10 : 0, -2 * row - 1});
  }
  return cells;
}

constexpr float kRestartAt = 100;

struct World {
  std::shared_ptr<Battle> battle;
  std::shared_ptr<MapPath> path;
  std::vector<std::shared_ptr<Monster>> walkers;

  World() {
    engine::App::Reset();
    battle = Battle::Create(BattleInfo{});
    battle->battleState = BattleState::Run;
    battle->spawnMgr->leftMonsterCount = 1;  // keeps the win test out
    path = std::make_shared<MapPath>();
    path->SetPath(Serpentine());
    battle->map->mapData->end = {99, 99};  // never reached: the walkers restart first
    for (int i = 0; i < kTowers; ++i) {
      auto tower = std::make_shared<Tower>(battle, i);
      tower->pos = {static_cast<float>(i % 10), 0, static_cast<float>(-1 - 2 * (i / 10))};
      MakeStandMachine(tower);
      battle->AddTower(tower);
    }
    for (int i = 0; i < kMonsters; ++i) {
      auto monster = std::make_shared<Monster>(battle, path);
      monster->spd = kSpeed;
      MakeMonsterMachine(monster);
      walkers.push_back(monster);
      battle->monsters.Add(monster);
      battle->moveUnits.Add(monster);
    }
    // Spread them along the path.
    for (int s = 0; s < 600; ++s) {
      for (int i = s / 2; i < kMonsters; i += 3) walkers[static_cast<std::size_t>(i)]->Update();
    }
  }

  void Restart() {
    for (auto& m : walkers) {
      if (m->moveDist < kRestartAt) continue;
      m->pos = {0, 0, 0};
      m->moveDist = 0;
      m->fsm->GetState<MonsterRunState>(static_cast<std::int32_t>(MonsterState::MonsterRun))->hasMoveTarget = false;
    }
  }
};

void BM_BattleStep(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    world.battle->Update();
    world.Restart();
  }
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * BattleDefine::FrameLen, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMicrosecond);

// The same walk on plain points: next corner by index, the same overshoot rule, no units,
// machines, views or battle bookkeeping.
void BM_PlainWalkBaseline(benchmark::State& state) {
  MapPath path;
  path.SetPath(Serpentine());
  std::vector<engine::Vector2> corners = path.way->Way1.Items();
  struct Point {
    engine::Vector3 pos;
    std::size_t next = 1;
    float moveDist = 0;
  };
  std::vector<Point> points(kMonsters);
  const float s = kSpeed * BattleDefine::FrameLen;
  const auto step = [&](Point& p) {
    const engine::Vector3 target{corners[p.next].x, 0, corners[p.next].y};
    const engine::Vector3 d = target - p.pos;
    const engine::Vector3 n = d.Normalized();
    if (d.SqrMagnitude() <= s * s) {
      p.pos = target;
      if (p.next + 1 < corners.size()) ++p.next;
    }
    p.pos += n * s;
    p.moveDist += s;
  };
  for (int k = 0; k < 600; ++k) {
    for (int i = k / 2; i < kMonsters; i += 3) step(points[static_cast<std::size_t>(i)]);
  }
  for (auto _ : state) {
    for (Point& p : points) step(p);
    for (Point& p : points) {
      if (p.moveDist < kRestartAt) continue;
      p = Point{};
    }
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * BattleDefine::FrameLen, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainWalkBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
