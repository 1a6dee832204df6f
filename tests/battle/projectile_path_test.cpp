#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/map/map_path.h"
#include "battle/projectiles/trace_path_bullet.h"
#include "battle/units/tower.h"
#include "skill_fixture.h"

namespace {

using Units = std::vector<std::shared_ptr<Unit>>;

// Projectiles that take their numbers from the firing skill: the crescent slash and the wave
// that runs back along the monsters' path.
class SkillProjectileTest : public SkillTest {
 protected:
  void SetUp() override {
    SkillTest::SetUp();
    tower = std::make_shared<Tower>(battle, 1);
    tower->attackPower = core::BigInteger(1000);
  }
  std::shared_ptr<ActiveSkill> SkillWith(std::vector<float> args1, std::vector<float> args2 = {0}) {
    auto skill = ActiveSkill::Create(tower, Record("{}", std::move(args1), std::move(args2)));
    skill->OnBulletHit.Add([this](std::shared_ptr<Bullet>, core::List<std::shared_ptr<Unit>> list, std::int32_t) {
      reported.push_back(list.Items());
    });
    return skill;
  }
  // A straight path of cells (0,0) to (5,0): its corners are its two ends.
  static std::shared_ptr<MapPath> StraightPath() {
    auto path = std::make_shared<MapPath>();
    path->SetPath(core::List<GridPos>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    return path;
  }

  std::shared_ptr<Tower> tower;
  std::vector<Units> reported;
};

TEST_F(SkillProjectileTest, SlashReachesItsEndInItsTimeLingersAndDealsItsOwnDamage) {
  auto skill = SkillWith({3.5f}, {2});
  auto aimed = Monster_({1, 0, 0});
  aimed->SetLife(core::BigInteger(5000));
  auto latecomer = Monster_({3.5f, 0, 5});
  auto define = Define(BulletType::YanYueZhan, 0, 0.5f);
  define->BulletParam.FlyDist = 6;  // gives the direction; the skill gives the length
  auto slash = Fire(tower, aimed, define, skill);
  ASSERT_TRUE(slash);
  // 3.5 units in 0.7 s: 5 units a second, 0.5 a step.
  for (int step = 0; step < 7; ++step) {
    battle->battleTimer->Update();
    battle->bulletMgr->Update();
  }
  EXPECT_EQ(slash->pos, (engine::Vector3{3.5f, 0, 0}));
  EXPECT_FALSE(slash->IsDead());
  // It stays 0.3 s at its end and hits what walks into it meanwhile.
  latecomer->pos = {3.5f, 0, 0.2f};
  EXPECT_EQ(StepsUntilGone(slash), 3);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], Units{aimed});
  EXPECT_EQ(reported[1], Units{latecomer});
  // 1000 attack power at rate 2, never critical.
  EXPECT_EQ(aimed->Life(), core::BigInteger(3000));
}

TEST_F(SkillProjectileTest, WaveRunsBackToThePathStartLeavingAMarkEveryUnit) {
  AddPool("wave1");
  auto path = StraightPath();
  auto skill = SkillWith({10});
  auto aimed = Monster_({4, 0, 0}, path);
  auto behind = Monster_({2, 0, 0.2f}, path);
  auto wave = Fire(tower, aimed, Define(BulletType::TracePath, 10), skill);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->pos, aimed->pos);
  EXPECT_EQ(std::dynamic_pointer_cast<TracePathBullet>(wave)->targetPos, (engine::Vector3{0, 0, 0}));
  // Steps to 3, 2, 1, then arrives at the first cell and ends, distance left or not.
  EXPECT_EQ(StepsUntilGone(wave), 4);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], Units{behind});
  EXPECT_EQ(built["wave1"], 2);
}

TEST_F(SkillProjectileTest, WaveEndsAtItsMaximumDistanceBetweenCorners) {
  auto skill = SkillWith({2.5f});
  auto wave = Fire(tower, Monster_({4, 0, 0}, StraightPath()), Define(BulletType::TracePath, 10), skill);
  EXPECT_EQ(StepsUntilGone(wave), 3);
  EXPECT_EQ(wave->pos, (engine::Vector3{1, 0, 0}));
}

TEST_F(SkillProjectileTest, WaveWithoutCornersIsRemovedAtOnce) {
  auto skill = SkillWith({10});
  auto wave = Fire(tower, Monster_({4, 0, 0}), Define(BulletType::TracePath, 10), skill);
  ASSERT_TRUE(wave);
  EXPECT_TRUE(wave->IsDead());
  EXPECT_EQ(StepsUntilGone(wave), 1);
  EXPECT_TRUE(reported.empty());
}

}  // namespace
