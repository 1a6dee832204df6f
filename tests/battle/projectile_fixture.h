// Shared pieces of the projectile and skill tests: a battle with a pool registry, monsters
// placed by hand, bullet records, and a receiver that records every reported hit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/base/battle_timer.h"
#include "battle/pool/ez_pool.h"
#include "battle/pool/pool_info.h"
#include "battle/projectiles/bullet.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/base/i_bullet_hit.h"
#include "battle/units/monster.h"
#include "battle_fixture.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/object_template.h"
#include "table/records/bullet_define.h"

// One report: who was hit, with which jump count, and whether the projectile was already in
// the manager's list when it reported.
struct Hit {
  std::vector<std::shared_ptr<Unit>> units;
  std::int32_t jumpCount = 0;
  bool listed = false;
};

class HitLog : public IBulletHit {
 public:
  explicit HitLog(std::shared_ptr<BulletMgr> mgr) : mgr_(std::move(mgr)) {}
  void DispatchBulletHit(std::shared_ptr<Bullet> bullet, core::List<std::shared_ptr<Unit>> targets,
                         std::int32_t jumpCount) override {
    hits.push_back({targets.Items(), jumpCount, mgr_->bullets.Contains(bullet)});
  }
  std::vector<Hit> hits;

 private:
  std::shared_ptr<BulletMgr> mgr_;
};

class ProjectileTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    engine::AssetStore::Reset();
    pools_ = EzPool::Create();
    hitLog = std::make_shared<HitLog>(battle->bulletMgr);
  }
  void TearDown() override {
    EzPool::instance.reset();
    engine::AssetStore::Reset();
    BattleTest::TearDown();
  }

  // A growable pool whose every built object is counted in built[name].
  void AddPool(const std::string& name) {
    auto objectTemplate = std::make_shared<engine::ObjectTemplate>(name, [this, name](engine::SceneObject&) { ++built[name]; });
    EzPool::AddPool(std::make_shared<PoolInfo>(name, objectTemplate, 1, false));
  }

  std::shared_ptr<BulletDefine> Define(BulletType type, float speed, float r = 0.5f) {
    auto define = std::make_shared<BulletDefine>();
    define->Id = 1;
    define->BulletType = type;
    define->BulletParam.Speed = speed;
    define->BulletParam.R = r;
    return define;
  }

  std::shared_ptr<Monster> Monster_(engine::Vector3 at, std::shared_ptr<MapPath> path = nullptr) {
    auto monster = std::make_shared<Monster>(battle, std::move(path));
    monster->pos = at;
    battle->monsters.Add(monster);
    return monster;
  }
  std::shared_ptr<Unit> Host(engine::Vector3 at = {}) {
    auto host = std::make_shared<Unit>(battle);
    host->pos = at;
    return host;
  }

  std::shared_ptr<Bullet> Fire(const std::shared_ptr<Unit>& host, const std::shared_ptr<Unit>& target,
                               const std::shared_ptr<BulletDefine>& define,
                               std::shared_ptr<IBulletHit> skill = nullptr) {
    return battle->bulletMgr->CreateBullet(host, target, skill ? skill : hitLog, define);
  }
  // Runs manager steps until the projectile is dropped (at most limit); the count run.
  int StepsUntilGone(const std::shared_ptr<Bullet>& bullet, int limit = 200) {
    for (int step = 1; step <= limit; ++step) {
      battle->battleTimer->Update();
      battle->bulletMgr->Update();
      if (!battle->bulletMgr->bullets.Contains(bullet)) return step;
    }
    return -1;
  }

  std::shared_ptr<EzPool> pools_;
  std::shared_ptr<HitLog> hitLog;
  std::map<std::string, int> built;
};
