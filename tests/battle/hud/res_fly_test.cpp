// Flying reward icons: their timing, their one completion call, their pools and their looks.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "battle/base/battle_layer.h"
#include "battle/hud/res_fly.h"
#include "battle/hud/tower_card_item.h"
#include "battle/pool/pool_object.h"
#include "hud_fixture.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/picture_assets.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// Hands out queued numbers in order; the range's low end once a queue is empty.
class ScriptedRandom final : public ResFlyRandom {
 public:
  // Fractions and whole numbers have separate queues, so a test has to get the order right within
  // one kind, not between the two.
  std::deque<float> reals;
  std::deque<int> wholes;
  // The upper bound is ignored and queued values are not checked against the range, so a test must
  // queue values the real source could give.
  float Range(float min, float) override { return Next(reals, min); }
  int Range(int min, int) override { return Next(wholes, min); }

 private:
  template <typename T>
  static T Next(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    const T value = queue.front();
    queue.pop_front();
    return value;
  }
};

// Launches flights with scripted random numbers, so that arrival times and positions can be worked
// out by hand. Icons stay children of root_ after they return to their pool, which lets a test
// count and inspect them once they have landed.
class ResFlyTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    random_ = std::make_shared<ScriptedRandom>();
    // The random source is static and shared by all flights; the base TearDown resets it, so it
    // does not leak into other tests.
    ResFly::SetRandom(random_);
    root_ = SceneObject::Create("Root");
  }

  // Pooled icons under the root that have gone back to their pool.
  int Returned() const {
    int count = 0;
    for (std::size_t i = 0; i < root_->ChildCount(); ++i) {
      // The PoolObject is used without a null check, so root_ may hold nothing but pooled icons
      // when this is called.
      if (root_->GetChild(i)->GetComponent<PoolObject>()->isPooled) ++count;
    }
    return count;
  }

  std::shared_ptr<ScriptedRandom> random_;
  SceneObject* root_ = nullptr;
};

TEST_F(ResFlyTest, ThreeIconsArriveInTurnAndTheFirstOneCompletes) {
  AddIconPool("gold1");
  AddIconPool("gold2");
  // Per icon: delay, then the curve's shift at the end; the template and the start shift are
  // whole numbers (gold2, then gold1 twice; -4, 3 and 0).
  random_->reals = {0.5f, 0.25f, 0.0f, -0.5f, 0.0f, 0.0f};
  random_->wholes = {1, -4, 0, 3, 0, 0};
  std::vector<float> completions;
  ResFly::BattleFly(static_cast<int>(ResFly::ItemId::Gold), 3, Vector3(0, 0, 0), Vector3(6, 0, 6), root_,
                    [&] { completions.push_back(engine::App::Time()); });
  RunUntil(0.9f);
  ASSERT_EQ(root_->ChildCount(), 3u);
  EXPECT_EQ(Returned(), 0);
  RunUntil(1.1f);
  // The second and third icons have no delay and land after 1 s. The first waits 0.5 s, and since
  // the completion belongs to it, nothing has been called yet.
  EXPECT_EQ(Returned(), 2);
  EXPECT_TRUE(completions.empty());
  RunUntil(1.45f);
  EXPECT_TRUE(completions.empty());
  RunUntil(1.6f);
  EXPECT_EQ(Returned(), 3);
  ASSERT_EQ(completions.size(), 1u);
  // A delay of 0.5 s plus 1 s of flight.
  EXPECT_NEAR(completions[0], 1.5f, 0.05f);
  RunUntil(3);
  EXPECT_EQ(completions.size(), 1u);

  int gold2 = 0;
  for (std::size_t i = 0; i < root_->ChildCount(); ++i) {
    SceneObject* icon = root_->GetChild(i);
    gold2 += icon->GetComponent<PoolObject>()->poolName == "gold2" ? 1 : 0;
    // These icons are already back in the pool; they keep the place, layer and scale they landed
    // with until they are used again.
    const Vector3 end = icon->GetTransform().Position();
    EXPECT_NEAR(end.x, 6, 1e-4f);
    EXPECT_NEAR(end.z, 6, 1e-4f);
    EXPECT_EQ(icon->Layer(), BattleLayer::battle);
    EXPECT_EQ(icon->GetChild(0)->Layer(), BattleLayer::battle);
    EXPECT_NEAR(icon->GetTransform().LocalEulerAngles().x, 90, 1e-3f);
    EXPECT_EQ(icon->GetTransform().LocalScale(), Vector3(0.7f, 0.7f, 0.7f));
  }
  // The first whole number, 1, picked the second template for one icon, and the zeros picked gold1
  // for the other two.
  EXPECT_EQ(gold2, 1);
}

TEST_F(ResFlyTest, IconsFollowTheCurveOfTheirControlPoints) {
  AddIconPool("gold1");
  // No delay and no shift at the end, so the start shift of -4 is the one thing that bends the
  // path. Start and target both have x = 0, so a straight flight would keep x at 0.
  random_->reals = {0.0f, 0.0f};
  random_->wholes = {0, -4};
  ResFly::BattleFly(2, 1, Vector3(0, 0, 0), Vector3(0, 0, 8), root_, {});
  RunUntil(0.52f);
  // Pulled to x = -4 at the start and back to x = 0 at the end: halfway it is well left of
  // the straight line.
  SceneObject* icon = root_->GetChild(0);
  EXPECT_LT(icon->GetTransform().Position().x, -1.0f);
  EXPECT_GT(icon->GetTransform().Position().z, 1.0f);
}

TEST_F(ResFlyTest, ItemIdsMapToKindsAndUnknownItemsFlyNothing) {
  struct Case {
    int item;
    int kind;
    const char* firstTemplate;  // null: no icons
  };
  // Ids 4 and 7 are their own kinds, while 13, 22 and 29 map to 4, 5 and 6. Item 7 shows that
  // having a kind does not mean having icons.
  const Case cases[] = {{1, 1, "pgem1"}, {2, 2, "gold1"}, {3, 3, "ggem1"}, {13, 4, "mtcall1"},
                        {22, 5, "scroll1"}, {29, 6, "star2"}, {4, 4, "mtcall1"}, {7, 7, nullptr}, {0, 0, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(ResFly::KindOf(c.item), c.kind) << c.item;
    const auto* names = ResFly::TemplatesOf(c.item);
    if (c.firstTemplate == nullptr) {
      EXPECT_EQ(names, nullptr) << c.item;
    } else {
      ASSERT_NE(names, nullptr) << c.item;
      EXPECT_EQ(names->front(), c.firstTemplate) << c.item;
    }
  }

  AddIconPool("mtcall1");
  int completions = 0;
  // Neither flight of item 7 may complete, so the single completion counted below comes from item
  // 13. Its radius of 0 is allowed too.
  ResFly::UIFly(7, 3, 1, Vector3(), Vector3(5, 5, 0), root_, [&] { ++completions; });
  ResFly::BattleFly(7, 2, Vector3(), Vector3(5, 0, 5), root_, [&] { ++completions; });
  ResFly::UIFly(13, 1, 0, Vector3(1, 1, 0), Vector3(5, 5, 0), root_, [&] { ++completions; });
  RunUntil(3);
  ASSERT_EQ(root_->ChildCount(), 1u);
  EXPECT_EQ(root_->GetChild(0)->GetComponent<PoolObject>()->poolName, "mtcall1");
  EXPECT_EQ(completions, 1);
  // The message names BattleFly, so the UIFly call for the same item does not add to this count.
  EXPECT_EQ(console_.Count("ResFly.BattleFly: no reward icons for item 7"), 1u);
}

TEST_F(ResFlyTest, InterfaceIconsStartNearTheCentreOnTheInterfaceLayer) {
  AddIconPool("pgem1");
  // Delay, the two offsets within r = 2, then the end shift.
  random_->reals = {0.0f, 1.5f, -2.0f, 0.5f};
  random_->wholes = {0, 0};
  int completions = 0;
  ResFly::UIFly(static_cast<int>(ResFly::ItemId::Crystal), 1, 2, Vector3(10, 20, 0), Vector3(0, 0, 0), root_,
                [&] { ++completions; });
  RunUntil(0.02f);
  SceneObject* icon = root_->GetChild(0);
  const Vector3 start = icon->GetTransform().Position();
  // The offsets are added to the centre (10, 20): 10 + 1.5 = 11.5 and 20 - 2 = 18.
  EXPECT_NEAR(start.x, 11.5f, 1e-4f);
  EXPECT_NEAR(start.y, 18.0f, 1e-4f);
  EXPECT_EQ(icon->Layer(), BattleLayer::ui);
  // Interface icons are not tilted, unlike battle icons, which are turned by 90 degrees about x.
  EXPECT_NEAR(icon->GetTransform().LocalEulerAngles().x, 0, 1e-3f);
  RunUntil(0.98f);
  EXPECT_EQ(completions, 0);
  RunUntil(1.1f);
  EXPECT_EQ(completions, 1);
}

TEST_F(ResFlyTest, FlightsWithoutAnIconEndWithoutCompleting) {
  int completions = 0;
  ResFly::BattleFly(2, 2, Vector3(), Vector3(1, 0, 1), root_, [&] { ++completions; });  // no gold pools yet
  RunUntil(0.1f);
  EXPECT_EQ(root_->ChildCount(), 0u);
  AddIconPool("gold1");
  SceneObject* doomed = SceneObject::Create("Doomed");
  // The delay of 0.4 s keeps the flight waiting while its parent is destroyed, so it finds no
  // parent when its turn comes.
  random_->reals = {0.4f};
  ResFly::BattleFly(2, 1, Vector3(), Vector3(1, 0, 1), doomed, [&] { ++completions; });
  engine::Destroy(doomed);
  RunUntil(3);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(root_->ChildCount(), 0u);
  // Both messages come from the two icons launched before the pool existed; the empty queues made
  // both choose gold1. The later flight adds none, because by then the pool is there.
  EXPECT_EQ(console_.Count("Invalid pool name specified: gold1"), 2u);
}

TEST_F(ResFlyTest, TowerCardsShowTheirPictureAndSpeedUpTowardsTheEnd) {
  engine::AssetStore::Add("card_archer", std::make_shared<engine::Sprite>("card_archer"));
  auto card = std::make_shared<engine::ObjectTemplate>("towercard", [](SceneObject& root) {
    auto* item = root.AddComponent<TowerCardItem>();
    // The card draws through its Target, so the template has to link it to a renderer; the sprite
    // checked below is read from that renderer.
    item->Target = root.AddComponent<engine::SpriteRenderer>();
  });
  EzPool::AddPool(std::make_shared<PoolInfo>("towercard", card, 2, true));
  random_->reals = {0.0f};
  random_->wholes = {0};
  int completions = 0;
  ResFly::TowerCardFly("card_archer", 1, Vector3(0, 0, 0), Vector3(10, 0, 0), root_, [&] { ++completions; });
  RunUntil(0.1f);
  SceneObject* flying = root_->GetChild(0);
  EXPECT_EQ(flying->GetComponent<engine::SpriteRenderer>()->sprite, "card_archer");
  RunUntil(0.77f);
  // Halfway in time, exponential ease-in has covered about 3 % of the way.
  EXPECT_LT(flying->GetTransform().Position().x, 1.0f);
  // With no delay the card takes about 1.5 s, longer than the 1 s of a reward icon, so the checks
  // sit on both sides of that time.
  RunUntil(1.48f);
  EXPECT_EQ(completions, 0);
  RunUntil(1.6f);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(flying->GetTransform().Position().x, 10, 1e-4f);
  // Cards land at full size, whereas battle icons end at 0.7.
  EXPECT_EQ(flying->GetTransform().LocalScale(), Vector3(1, 1, 1));
}

}  // namespace
