// Damage numbers: which text a hit shows, and when Show takes a number from the pool.
#include "battle/rules/blood_num.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "battle/pool/ez_pool.h"
#include "battle/pool/pool_info.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene_object.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// Supplies a registered pool that holds a single number and cannot grow, so a number that is taken
// and not returned shows up at the next Spawn. The two labels sit on child objects of their own,
// because the style is switched by activating one object and deactivating the other.
class BloodNumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    pools_ = EzPool::Create();
    auto bloodnum = std::make_shared<engine::ObjectTemplate>(BloodNum::kPoolName, [](SceneObject& root) {
      auto* number = root.AddComponent<BloodNum>();
      number->normalText = SceneObject::Create("Normal", &root)->AddComponent<engine::Text>();
      number->critText = SceneObject::Create("Crit", &root)->AddComponent<engine::Text>();
    });
    EzPool::AddPool(std::make_shared<PoolInfo>(BloodNum::kPoolName, bloodnum, 1, true));
    ui_ = SceneObject::Create("Pool");
  }
  void TearDown() override {
    EzPool::instance.reset();
    engine::App::Reset();
  }

  // Swaps y and z besides shifting x, so the height that Show passes in ends up in z. A hit at (2,
  // 5, 3) becomes the ground point (2, 0, 3) and lands at (102, 3, 0); a height that was not
  // dropped would appear as z = 5.
  static BloodNum::Projection Shifted() {
    return [](Vector3 pos) -> std::optional<Vector3> { return Vector3(pos.x + 100, pos.z, pos.y); };
  }
  static bool Shown(const engine::Ref<engine::Text>& label) { return label->GetSceneObject()->ActiveFlag(); }

  engine::ConsoleCapture console_;
  std::shared_ptr<EzPool> pools_;
  SceneObject* ui_ = nullptr;
};

TEST_F(BloodNumTest, ShowsTheCompactAmountInTheStyleOfTheHit) {
  BloodNum* crit = BloodNum::Show(ui_, Shifted(), Vector3(2, 5, 3), core::BigInteger(1234567), true);
  ASSERT_NE(crit, nullptr);
  EXPECT_TRUE(Shown(crit->critText));
  EXPECT_FALSE(Shown(crit->normalText));
  EXPECT_EQ(crit->critText->text, "1.23a");
  const Vector3 placed = crit->GetSceneObject()->GetTransform().Position();
  EXPECT_EQ(placed.x, 102);
  EXPECT_EQ(placed.y, 3) << "projected from the ground point (x, 0, z)";
  EXPECT_EQ(placed.z, 0);
  EXPECT_EQ(crit->GetSceneObject()->GetTransform().LocalScale(), Vector3::One());

  // Switches the same object back to the normal style, since a reused number may have shown a
  // critical hit before. SetNum takes finished text and does not shorten it.
  crit->SetNum(false, "42");
  EXPECT_TRUE(Shown(crit->normalText));
  EXPECT_FALSE(Shown(crit->critText));
  EXPECT_EQ(crit->normalText->text, "42");
}

// Both failures must come before the pool is touched. A number taken too early would hang under
// ui_ or leave the pool empty, and the successful Show further down would then fail.
TEST_F(BloodNumTest, NothingIsTakenWithoutAProjectionOrAFreeNumber) {
  EXPECT_EQ(BloodNum::Show(ui_, nullptr, Vector3(1, 0, 1), 5, false), nullptr);
  const BloodNum::Projection offCanvas = [](Vector3) -> std::optional<Vector3> { return std::nullopt; };
  EXPECT_EQ(BloodNum::Show(ui_, offCanvas, Vector3(1, 0, 1), 5, false), nullptr);
  EXPECT_EQ(ui_->ChildCount(), 0u) << "the pool's one number is still in the pool";

  ASSERT_NE(BloodNum::Show(ui_, Shifted(), Vector3(1, 0, 1), 5, false), nullptr);
  EXPECT_EQ(BloodNum::Show(ui_, Shifted(), Vector3(1, 0, 1), 6, false), nullptr) << "the fixed pool is empty";
}

TEST_F(BloodNumTest, APooledObjectWithoutBloodNumGoesBackToItsPool) {
  // Replaces the pools of SetUp, because the template registered there under this name does carry
  // a BloodNum.
  EzPool::instance.reset();
  pools_ = EzPool::Create();
  auto plain = std::make_shared<engine::ObjectTemplate>(BloodNum::kPoolName, [](SceneObject&) {});
  EzPool::AddPool(std::make_shared<PoolInfo>(BloodNum::kPoolName, plain, 1, true));
  EXPECT_EQ(BloodNum::Show(ui_, Shifted(), Vector3(1, 0, 1), 5, false), nullptr);
  // The pool has one object and is fixed, so this Spawn succeeds only if the failed Show gave the
  // object back.
  EXPECT_NE(EzPool::Spawn(BloodNum::kPoolName), nullptr) << "returned, so it can be taken again";
}

}  // namespace
