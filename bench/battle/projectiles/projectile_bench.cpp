// 2,000 projectiles in flight, one manager step per iteration: 1,000 homing shots chasing
// monsters far ahead and 1,000 piercing straight shots whose hit test searches 200 monsters
// every step (none within reach, so every step is a full search and nothing ends).
//
// Baseline: the same motion and hit-test arithmetic on plain arrays of positions, without
// projectile objects, shared pointers, virtual steps or hit lists; what the projectile objects
// cost is the difference.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "battle/base/battle_define.h"
#include "battle/base/i_bullet_hit.h"
#include "battle/battle.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/units/monster.h"
#include "battle/units/unit.h"
#include "platform/engine/app.h"
#include "table/records/bullet_define.h"

namespace {

constexpr int kHoming = 1000;
constexpr int kStraight = 1000;
constexpr int kMonsters = 200;
// Steps per repetition: far fewer than a homing shot needs to reach its monster.
constexpr int kSteps = 2000;
constexpr float kSpeed = 10;
constexpr float kHitRadius = 0.5f;

class NoHits : public IBulletHit {
 public:
  void DispatchBulletHit(std::shared_ptr<Bullet>, core::List<std::shared_ptr<Unit>>, std::int32_t) override {}
};

// Monster i stands at (i, 0, 100000 + i): far ahead of every shot, which fly from the origin.
engine::Vector3 MonsterPos(int i) { return {static_cast<float>(i), 0, 100000.0f + static_cast<float>(i)}; }
// Straight shots fly along -z, away from every monster.
engine::Vector3 StraightStart(int i) { return {static_cast<float>(i % 50), 0, static_cast<float>(-(i / 50))}; }

void BM_BulletMgrStep(benchmark::State& state) {
  engine::App::Reset();
  auto battle = Battle::Create(BattleInfo{});
  for (int i = 0; i < kMonsters; ++i) {
    auto monster = std::make_shared<Monster>(battle, nullptr);
    monster->pos = MonsterPos(i);
    battle->monsters.Add(monster);
  }
  auto skill = std::make_shared<NoHits>();
  auto homing = std::make_shared<BulletDefine>();
  homing->BulletType = BulletType::Trace;
  homing->BulletParam.Speed = kSpeed;
  auto straight = std::make_shared<BulletDefine>();
  straight->BulletType = BulletType::Linear;
  straight->BulletParam.Speed = kSpeed;
  straight->BulletParam.R = kHitRadius;
  straight->BulletParam.FlyDist = 1e6f;
  auto host = std::make_shared<Unit>(battle);
  for (int i = 0; i < kHoming; ++i) {
    battle->bulletMgr->CreateBullet(host, battle->monsters[static_cast<std::size_t>(i % kMonsters)], skill, homing);
  }
  for (int i = 0; i < kStraight; ++i) {
    auto from = std::make_shared<Unit>(battle);
    from->pos = StraightStart(i);
    auto aim = std::make_shared<Unit>(battle);
    aim->pos = from->pos + engine::Vector3{0, 0, -1};
    battle->bulletMgr->CreateBullet(from, aim, skill, straight);
  }
  for (auto _ : state) battle->bulletMgr->Update();
  if (battle->bulletMgr->bullets.Count() != static_cast<std::size_t>(kHoming + kStraight)) {
    state.SkipWithError("a projectile ended during the measurement");
  }
  state.counters["projectiles"] = static_cast<double>(battle->bulletMgr->bullets.Count());
  battle.reset();
  engine::App::Reset();
}

// The same arithmetic on plain arrays.
void BM_PlainArraysStep(benchmark::State& state) {
  std::vector<engine::Vector3> monsters;
  for (int i = 0; i < kMonsters; ++i) monsters.push_back(MonsterPos(i));
  std::vector<engine::Vector3> homing(kHoming);
  std::vector<engine::Vector3> straight;
  std::vector<engine::Vector3> ends;
  for (int i = 0; i < kStraight; ++i) {
    straight.push_back(StraightStart(i));
    ends.push_back(straight.back() + engine::Vector3{0, 0, -1e6f});
  }
  const engine::Vector3 dir{0, 0, -1};
  const float s = kSpeed * BattleDefine::FrameLen;
  std::size_t hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kHoming; ++i) {
      engine::Vector3& p = homing[static_cast<std::size_t>(i)];
      const engine::Vector3 aim = monsters[static_cast<std::size_t>(i % kMonsters)];
      if ((aim - p).SqrMagnitude() <= s * s) {
        p = aim;
      } else {
        p += (aim - p).Normalized() * s;
      }
    }
    for (std::size_t i = 0; i < straight.size(); ++i) {
      engine::Vector3& p = straight[i];
      if ((ends[i] - p).SqrMagnitude() <= s * s) p = ends[i];
      else p += dir * s;
      for (const engine::Vector3& m : monsters) {
        const float dx = m.x - p.x;
        const float dz = m.z - p.z;
        if (dx * dx + dz * dz < kHitRadius * kHitRadius) ++hits;
      }
    }
    benchmark::DoNotOptimize(homing.data());
    benchmark::DoNotOptimize(straight.data());
  }
  if (hits != 0) state.SkipWithError("a plain shot reached a monster");
}

}  // namespace

BENCHMARK(BM_BulletMgrStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps)->Repetitions(5);
BENCHMARK(BM_PlainArraysStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps)->Repetitions(5);
BENCHMARK_MAIN();
