/*
 * Runs each kind of projectile against monsters placed by hand and checks what it hits, in which
 * order and after how many steps. Fire creates the projectile through the manager, later manager
 * updates move it, and hits come back through the shared hit log. A step lasts 0.1 seconds, so
 * speed 10 covers one unit per step and expected step counts follow from distances. Some kinds hit
 * during creation, before the manager lists them, and models from the pools are optional
 * throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/map/map_path.h"
#include "battle/projectiles/linear_bullet.h"
#include "battle/projectiles/spring_bullet.h"
#include "projectile_fixture.h"

namespace {

using Units = std::vector<std::shared_ptr<Unit>>;

TEST_F(ProjectileTest, HomingShotHitsOnTheStepItReachesAndFollowsAFallenTarget) {
  auto host = Host();
  auto monster = Monster_({3, 0, 0});
  auto shot = Fire(host, monster, Define(BulletType::Trace, 10));
  ASSERT_TRUE(shot);
  EXPECT_TRUE(battle->moveUnits.Contains(shot));

  // The first of three steps, taking the shot to x 1; the two counted below cover the rest.
  battle->bulletMgr->Update();
  // The target dies and its body stays where it fell; the shot still lands there.
  monster->SetIsDead(true);
  EXPECT_EQ(StepsUntilGone(shot), 2);
  ASSERT_EQ(hitLog->hits.size(), 1u);
  EXPECT_EQ(hitLog->hits[0].units, Units{monster});
  EXPECT_EQ(hitLog->hits[0].jumpCount, 0);
  EXPECT_EQ(shot->pos, monster->CenterPos());
}

TEST_F(ProjectileTest, BouncingShotTruncatesItsBouncesAndSkipsWhatItHit) {
  auto a = Monster_({2, 0, 0});
  auto b = Monster_({3, 0, 0});
  Monster_({4, 0, 0});  // within R of b, but the one bounce is spent on b
  auto define = Define(BulletType::Spring, 10, 2);
  // The fraction is cut off, not rounded: 1.9 allows one bounce.
  define->BulletParam.JumpCount = 1.9f;
  auto shot = Fire(Host(), a, define);
  // Two steps to a and one more from there to b.
  EXPECT_EQ(StepsUntilGone(shot), 3);
  ASSERT_EQ(hitLog->hits.size(), 2u);
  EXPECT_EQ(hitLog->hits[0].units, Units{a});
  EXPECT_EQ(hitLog->hits[0].jumpCount, 0);
  EXPECT_EQ(hitLog->hits[1].units, Units{b});
  // The jump count is 0 for the aimed target and goes up with each bounce.
  EXPECT_EQ(hitLog->hits[1].jumpCount, 1);
  EXPECT_EQ(std::dynamic_pointer_cast<SpringBullet>(shot)->targets.Items(), (Units{a, b}));
}

TEST_F(ProjectileTest, BouncingShotWithoutANeighbourEndsWithBouncesLeft) {
  auto a = Monster_({2, 0, 0});
  Monster_({5, 0, 0});  // beyond R of the hit point
  auto define = Define(BulletType::Spring, 10, 2);
  define->BulletParam.JumpCount = 3;
  auto shot = Fire(Host(), a, define);
  // The next monster is 3 units from the hit point with R at 2, so the shot ends at a although
  // three bounces remain.
  EXPECT_EQ(StepsUntilGone(shot), 2);
  EXPECT_EQ(hitLog->hits.size(), 1u);
}

TEST_F(ProjectileTest, StraightShotFliesItsFullLengthAndHitsEachMonsterOnce) {
  auto near = Monster_({2, 0, 0});
  auto onLine = Monster_({5, 0, 0.3f});
  Monster_({5, 0, 2});  // never within R of the line
  auto define = Define(BulletType::Linear, 10, 1.5f);
  define->BulletParam.FlyDist = 6;
  auto shot = Fire(Host(), near, define);
  // The target only gives the direction. The end point lies FlyDist from the start, well past the
  // monster at x 2.
  EXPECT_EQ(std::dynamic_pointer_cast<LinearBullet>(shot)->targetPos, (engine::Vector3{6, 0, 0}));
  EXPECT_EQ(StepsUntilGone(shot), 6);
  EXPECT_EQ(shot->pos, (engine::Vector3{6, 0, 0}));
  // The near monster is within 1.5 of the shot at x 1, 2 and 3, yet it is reported once.
  ASSERT_EQ(hitLog->hits.size(), 2u);
  EXPECT_EQ(hitLog->hits[0].units, Units{near});
  EXPECT_EQ(hitLog->hits[1].units, Units{onLine});
}

TEST_F(ProjectileTest, StraightShotAtItsOwnPositionEndsOnItsFirstStep) {
  auto monster = Monster_({1, 0, 1});
  auto define = Define(BulletType::Linear, 10);
  define->BulletParam.FlyDist = 6;
  // Host and target coincide, so there is no direction to fly in. Normalising a zero vector by
  // division would give NaN, which the position check rules out.
  auto shot = Fire(Host({1, 0, 1}), monster, define);
  EXPECT_EQ(StepsUntilGone(shot), 1);
  EXPECT_FALSE(std::isnan(shot->pos.x) || std::isnan(shot->pos.z));
  EXPECT_EQ(hitLog->hits.size(), 1u);
}

TEST_F(ProjectileTest, InstantHitReportsBeforeItJoinsTheManagerAndIsGoneAfterOneStep) {
  auto monster = Monster_({2, 0, 0});
  auto shot = Fire(Host(), monster, Define(BulletType::EmptyBullet, 0));
  // No step has run yet: the hit was reported from inside the creation call.
  ASSERT_EQ(hitLog->hits.size(), 1u);
  EXPECT_FALSE(hitLog->hits[0].listed);
  EXPECT_TRUE(battle->bulletMgr->bullets.Contains(shot));
  EXPECT_EQ(StepsUntilGone(shot), 1);
}

TEST_F(ProjectileTest, LightningLinkHitsAtOnceAndShowsItsBeamForItsLifetime) {
  AddPool("lightningbullet1");
  auto monster = Monster_({2, 0, 0});
  auto define = Define(BulletType::LightningChain, 0);
  define->BulletParam.LifeTime = 0.5f;
  auto shot = Fire(Host(), monster, define);
  ASSERT_EQ(hitLog->hits.size(), 1u);
  EXPECT_FALSE(hitLog->hits[0].listed);
  // The hit killed it; the beam stays for the whole lifetime all the same.
  monster->SetIsDead(true);
  // The pool built its one object at registration, so 1 means that the beam did not make it grow.
  EXPECT_EQ(built["lightningbullet1"], 1);
  // 0.5 seconds of lifetime at 0.1 per step.
  EXPECT_EQ(StepsUntilGone(shot), 5);
  EXPECT_EQ(hitLog->hits.size(), 1u);
}

TEST_F(ProjectileTest, ProjectilesWithoutModelsOrPoolsStillHit) {
  // No pool registry at all: every spawn is refused, the simulation goes on.
  EzPool::instance.reset();
  auto monster = Monster_({1, 0, 0});
  auto define = Define(BulletType::Trace, 10);
  // Both names are set so that the shot really asks for a model and an effect, and is refused.
  define->BulletModel = "arrow";
  define->BulletBoomEffect = "boom";
  auto shot = Fire(Host(), monster, define);
  EXPECT_EQ(StepsUntilGone(shot), 1);
  EXPECT_EQ(hitLog->hits.size(), 1u);
}

TEST_F(ProjectileTest, ModelsComeFromThePoolAndGoBackOnDestroy) {
  AddPool("arrow");
  auto monster = Monster_({1, 0, 0});
  auto define = Define(BulletType::Trace, 10);
  define->BulletModel = "arrow";
  auto shot = Fire(Host(), monster, define);
  // Fetched before the step that hits, because the shot clears its own reference when it is
  // destroyed.
  engine::SceneObject* model = shot->bulletGo.Get();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->ActiveFlag());
  battle->bulletMgr->Update();
  EXPECT_FALSE(model->ActiveFlag());
  EXPECT_EQ(shot->bulletGo.Get(), nullptr);
}

TEST_F(ProjectileTest, RecordTypesWithoutAKindFireNothing) {
  for (BulletType type : {BulletType::None, BulletType::PointParabola, BulletType::TrackParabola}) {
    // A new capture for each type, so each must log its own message.
    engine::ConsoleCapture console;
    EXPECT_EQ(Fire(Host(), Monster_({1, 0, 0}), Define(type, 10)), nullptr);
    EXPECT_EQ(console.Count("bullet is null "), 1u);
  }
  EXPECT_EQ(battle->bulletMgr->bullets.Count(), 0u);
}

TEST_F(ProjectileTest, ProjectilesKeepFlyingWhileTheBattleIsPaused) {
  auto monster = Monster_({3, 0, 0});
  auto shot = Fire(Host(), monster, Define(BulletType::Trace, 10));
  battle->isPause = true;
  // Goes through the battle's own update, where the pause applies, instead of calling the manager
  // directly. Three steps cover the three units to the target.
  for (int i = 0; i < 3; ++i) battle->Update();
  EXPECT_EQ(hitLog->hits.size(), 1u);
  EXPECT_FALSE(battle->bulletMgr->bullets.Contains(shot));
}

}  // namespace
