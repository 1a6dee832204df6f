/*
 * Checks how frame times turn into battle steps of 0.1 s. A frame adds its time to
 * accumilatedTime, and a step runs as long as that clock is strictly past nextGameTime, which
 * moves on by one frame length per step. Init has to come first, or a frame is ignored. The
 * fixture's driver is called directly, while the last test attaches a component to a scene object
 * and lets the engine's frames drive it.
 */
#include "battle/battle_update.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/base/battle_define.h"
#include "battle_fixture.h"
#include "platform/engine/scene_object.h"

namespace {

class BattleUpdateTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    driver.Init(battle);
    bullet = AddBullet();
  }

  std::uint32_t Steps() const { return battle->battleTimer->Index(); }
  // The bullet moves one unit per step, so its shown x is steps - 1 + factor.
  float Factor() const { return bullet->shown.back().x - static_cast<float>(Steps() - 1); }

  BattleUpdate driver;
  std::shared_ptr<MovingBullet> bullet;
};

TEST_F(BattleUpdateTest, QuarterSecondFrameRunsThreeStepsAndInterpolatesHalfway) {
  EXPECT_EQ(driver.frameLen, BattleDefine::FrameLen);
  // The clock at 0.25 is past 0, 0.1 and 0.2 but not 0.3, which gives three steps; the factor is 1
  // - (0.3 - 0.25) / 0.1 = 0.5.
  driver.RunFrame(0.25f);
  EXPECT_EQ(Steps(), 3u);
  EXPECT_NEAR(driver.nextGameTime, 0.3, 1e-6);
  EXPECT_NEAR(Factor(), 0.5f, 1e-5f);
}

TEST_F(BattleUpdateTest, ComparisonIsStrictOnAnExactFrame) {
  driver.RunFrame(BattleDefine::FrameLen);
  EXPECT_EQ(Steps(), 1u);
  EXPECT_EQ(Factor(), 1.0f);
  driver.RunFrame(BattleDefine::FrameLen);
  EXPECT_EQ(Steps(), 2u);
  EXPECT_EQ(Factor(), 1.0f);
  driver.RunFrame(0.0f);
  EXPECT_EQ(Steps(), 2u);
  // A long frame catches up without a cap.
  driver.RunFrame(1.0f);
  EXPECT_EQ(Steps(), 12u);
}

TEST_F(BattleUpdateTest, StillStepsTenTimesASecondAfterHundredsOfHours) {
  // Near 1,800,000 a float moves in steps of 0.125, so adding 1/60 to one would be lost; the clock
  // needs a double.
  const double hours = 500 * 3600.0;
  driver.accumilatedTime = hours;
  driver.nextGameTime = hours + BattleDefine::FrameLen;
  for (int frame = 0; frame < 600; ++frame) driver.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(Steps(), 100u);
}

TEST_F(BattleUpdateTest, DoesNothingBeforeInitAndRefusesANonPositiveFrameLength) {
  BattleUpdate idle;
  idle.RunFrame(1.0f);
  EXPECT_EQ(idle.accumilatedTime, 0.0);

  driver.frameLen = 0;
  EXPECT_THROW(driver.RunFrame(0.1f), std::logic_error);
  EXPECT_EQ(Steps(), 0u);
}

TEST_F(BattleUpdateTest, TheComponentStepsWithTheEngineFrameTime) {
  engine::SceneObject* agent = engine::SceneObject::Create("Agent");
  auto* component = agent->AddComponent<BattleUpdate>();
  component->Init(battle);
  engine::App::Frame(0.25f);
  EXPECT_EQ(Steps(), 3u);
  // Scaled by 2, the 0.05 counts as 0.1 and takes the clock from 0.25 to 0.35, past 0.3 once.
  engine::App::SetTimeScale(2);
  engine::App::Frame(0.05f);
  EXPECT_EQ(Steps(), 4u);

  // A later battle on the same agent continues on the same clock.
  auto next = Battle::Create(BattleInfo{});
  // The clock stands at 0.35; the scaled 0.2 takes it to 0.55, past 0.4 and 0.5, so the new battle
  // gets two steps.
  component->Init(next);
  engine::App::Frame(0.1f);
  EXPECT_EQ(next->battleTimer->Index(), 2u);
}

}  // namespace
