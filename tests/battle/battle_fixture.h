// Shared pieces of the battle tests: a fresh engine per test, a battle, and units and
// projectiles that record what the battle does with them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/base/battle_event.h"
#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/projectiles/bullet.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/spawn_mgr.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"

using UpdateLog = std::shared_ptr<std::vector<std::string>>;

// A unit of kind Base that appends its name to a shared log on every update.
template <typename Base>
class Logged : public Base {
 public:
  template <typename... Args>
  Logged(UpdateLog log, std::string name, Args&&... args)
      : Base(std::forward<Args>(args)...), log_(std::move(log)), name_(std::move(name)) {}
  void Update() override { log_->push_back(name_); }

 private:
  UpdateLog log_;
  std::string name_;
};

// Moves one unit along x per step and records where it was shown.
class MovingBullet : public Bullet {
 public:
  using Bullet::Bullet;
  void Update() override {
    pos.x += 1;
    ++steps;
  }
  void SetViewPos(engine::Vector3 p) override { shown.push_back(p); }

  int steps = 0;
  std::vector<engine::Vector3> shown;
};

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    battle = Battle::Create(BattleInfo{});
    log = std::make_shared<std::vector<std::string>>();
  }
  void TearDown() override {
    battle.reset();
    engine::App::Reset();
  }

  std::shared_ptr<Monster> AddMonster(const std::string& name) {
    auto monster = std::make_shared<Logged<Monster>>(log, name, battle, nullptr);
    battle->monsters.Add(monster);
    battle->moveUnits.Add(monster);
    return monster;
  }
  std::shared_ptr<Tower> AddTower(std::int32_t id) {
    auto tower = std::make_shared<Logged<Tower>>(log, "tower " + std::to_string(id), battle, id);
    battle->AddTower(tower);
    return tower;
  }
  std::shared_ptr<MovingBullet> AddBullet() {
    auto host = std::make_shared<Unit>(battle);
    auto bullet = std::make_shared<MovingBullet>(host, nullptr);
    battle->bulletMgr->bullets.Add(bullet);
    battle->moveUnits.Add(bullet);
    return bullet;
  }
  void Queue(BattleRecord::RecordType type, std::vector<std::int32_t> args = {},
             engine::Ref<engine::SceneObject> go = nullptr) {
    battle->battleRecord->Record({type, std::move(args), go});
  }

  std::shared_ptr<God> AddGod(std::int32_t id) {
    auto god = std::make_shared<Logged<God>>(log, "god " + std::to_string(id), battle, id);
    battle->AddGod(god);
    return god;
  }

  std::shared_ptr<Battle> battle;
  UpdateLog log;
};
