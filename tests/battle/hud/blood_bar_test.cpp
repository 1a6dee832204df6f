// The life bar: green at once, red after its delay, hiding after its time, and ratios of any size.
#include <gtest/gtest.h>

#include <string>

#include "battle/hud/blood_bar.h"
#include "hud_fixture.h"
#include "platform/engine/transform.h"

using core::BigInteger;
using engine::SceneObject;

namespace {

// Steps a life bar through game time and reads what a player would see: the x scale of the green
// and red parts and whether the bar object is active. A test calls Init first, then UpdateBlood
// for a hit, then Run to let the red delay and the hiding time pass. Checks sit shortly before and
// after a deadline, so they pin down a time without depending on the exact frame.
class BloodBarTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    SceneObject* object = SceneObject::Create("Bar");
    bar_ = object->AddComponent<BloodBar>();
    bar_->mBloodgreen = SceneObject::Create("Green", object);
    bar_->mBloodred = SceneObject::Create("Red", object);
  }
  float Green() const { return bar_->mBloodgreen->GetTransform().LocalScale().x; }
  float Red() const { return bar_->mBloodred->GetTransform().LocalScale().x; }
  bool Shown() const { return bar_->GetSceneObject()->ActiveFlag(); }
  // Frames of 0.05 s for that many seconds.
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame count, so a quotient that lands just under a whole
    // number, such as 7.99 for 0.4 s, still gives 8 frames.
    for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) engine::App::Frame(0.05f);
  }

  BloodBar* bar_ = nullptr;
};

TEST_F(BloodBarTest, GreenDropsAtOnceRedFollowsAndTheBarHides) {
  bar_->Init(false);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Green(), 1);
  bar_->UpdateBlood(80, 100);
  EXPECT_TRUE(Shown());
  EXPECT_FLOAT_EQ(Green(), 0.8f);
  EXPECT_EQ(Red(), 1);
  // The checks fall at 0.4, 0.6, 2.9 and 3.1 s after the hit: red moves between the first two, and
  // the bar hides between the last two.
  Run(0.4f);
  EXPECT_EQ(Red(), 1);
  Run(0.2f);
  EXPECT_FLOAT_EQ(Red(), 0.8f);
  EXPECT_FALSE(bar_->mIsCountRed);
  Run(2.3f);
  EXPECT_TRUE(Shown());
  Run(0.2f);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(bar_->mIsShow);
}

TEST_F(BloodBarTest, RedKeepsTheLifeBeforeASeriesOfHitsUntilAfterTheLast) {
  bar_->Init(false);
  bar_->UpdateBlood(80, 100);
  Run(0.3f);
  // A second hit restarts the red delay. At 0.7 s only 0.4 s have passed since this hit, so red is
  // still full; at 0.9 s it drops to 0.5.
  bar_->UpdateBlood(50, 100);
  EXPECT_FLOAT_EQ(Green(), 0.5f);
  Run(0.4f);  // 0.7 s after the first hit
  EXPECT_EQ(Red(), 1);
  Run(0.2f);
  EXPECT_FLOAT_EQ(Red(), 0.5f);
}

TEST_F(BloodBarTest, AnAlwaysShownBarStaysUntilLifeIsGone) {
  bar_->Init(true);
  EXPECT_TRUE(Shown());
  bar_->UpdateBlood(30, 100);
  Run(5);
  EXPECT_TRUE(Shown());
  bar_->UpdateBlood(0, 100);
  EXPECT_FALSE(Shown());
  // Losing all life hides the object but leaves mIsShow set, so the flag alone does not tell
  // whether the bar is visible.
  EXPECT_TRUE(bar_->mIsShow);
  EXPECT_EQ(Green(), 0);
}

TEST_F(BloodBarTest, ATimeSetThroughTheProperty) {
  bar_->Init(false);
  bar_->SetHiddenTime(1);
  EXPECT_EQ(bar_->HiddenTime(), 1);
  bar_->UpdateBlood(10, 20);
  Run(0.9f);
  EXPECT_TRUE(Shown());
  Run(0.2f);
  EXPECT_FALSE(Shown());
  // Shown again by the next hit.
  bar_->UpdateBlood(5, 20);
  EXPECT_TRUE(Shown());
  EXPECT_FLOAT_EQ(Green(), 0.25f);
}

TEST_F(BloodBarTest, RatiosOfAnySizeAndAnEmptyMaximum) {
  // 10^400 is beyond the range of a double, which ends near 1.8 * 10^308. Converting both numbers
  // before dividing would give infinity over infinity, not 0.5.
  const BigInteger huge = BigInteger::Parse("1" + std::string(400, '0'));
  struct Case {
    BigInteger blood;
    BigInteger max;
    double ratio;
  };
  const Case cases[] = {
      {3, 4, 0.75},
      {0, 0, 0},
      {5, 0, 0},
      {5, -3, 0},
      {huge, huge * 2, 0.5},
      {huge * 3, huge * 4, 0.75},
      {1, huge, 0},  // below the smallest double
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(BloodBar::Ratio(c.blood, c.max), c.ratio) << c.blood << "/" << c.max;

  bar_->Init(false);
  bar_->UpdateBlood(7, 0);
  EXPECT_EQ(Green(), 0);
  bar_->UpdateBlood(huge, huge * 2);
  EXPECT_FLOAT_EQ(Green(), 0.5f);
  bar_->UpdateBlood(huge, 1);
  // The ratio here is 10^400, which no float can hold, so the scale stops at the largest finite
  // float.
  EXPECT_EQ(Green(), std::numeric_limits<float>::max());
}

}  // namespace
