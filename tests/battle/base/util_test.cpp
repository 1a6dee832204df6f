/*
 * Covers the general battle helpers: short texts for huge numbers, conversion between number
 * forms, child search, component and layer helpers, template loading and list trimming. Number
 * tests compare against fixed texts and need no setup. Tests that create scene objects use a
 * fixture that resets the engine around them, because objects, frames and assets are global state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/base/big_int.h"
#include "battle/base/util.h"
#include "core/dictionary.h"
#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"

namespace {

using TDBattle::Util;

core::BigInteger Big(std::string_view text) { return core::BigInteger::Parse(text); }

TEST(BattleUtilTest, CompactNumberText) {
  // This is 10^100, a one with a hundred zeros. The largest unit stands for 10^96, so the text
  // must carry the remaining factor of 10^4.
  const std::string hundredDigits = "1" + std::string(100, '0');
  const std::string twoHundredDigits = "1" + std::string(200, '0');
  const struct {
    std::string value;
    std::string text;
  } cases[] = {
      {"0", "0"},
      {"999999", "999999"},
      {"1000999", "1000999"},                 // reduces to exactly 1000 thousands: shown in full
      {"1001000", "1a"},
      {"1234567", "1.23a"},
      {"1125000", "1.13a"},                   // half rounds away from zero
      {"1005000", "1.01a"},                   // 1.005 is not exact in binary; the text still rounds up
      {"1100000", "1.1a"},
      {"999999999", "1000a"},                 // 999.999999 rounds to 1000.00
      {"12345678901234", "12.35c"},
      {"1000000000000000", "1000c"},
      {"1001000000000000", "1d"},
      {"2" + std::string(96, '0'), "2ee"},    // the largest unit
      {hundredDigits, "10000ee"},
      {twoHundredDigits, "1" + std::string(104, '0') + "ee"},
      {"-1234567", "-1.23a"},
  };
  // A unit is used only when the value is more than 1000 times the step below it. 1001000
  // therefore becomes 1a, with a standing for 10^6, while 10^15 is exactly 1000 times 10^12 and
  // stays 1000c.
  for (const auto& c : cases) {
    EXPECT_EQ(Util::ToBigIntStr(Big(c.value)), c.text) << c.value;
  }
}

TEST(BattleUtilTest, UnitTableAndTenDigitCut) {
  // Exponents rise in steps of three: index 25 has 6 + 25 * 3 = 81, and the last, index 30, has 6
  // + 30 * 3 = 96.
  ASSERT_EQ(Util::bigIntUnits.size(), 31u);
  EXPECT_EQ(Util::bigIntUnits.front().v, 6);
  EXPECT_EQ(Util::bigIntUnits.front().name, "a");
  EXPECT_EQ(Util::bigIntUnits[25].v, 81);
  EXPECT_EQ(Util::bigIntUnits[25].name, "z");
  EXPECT_EQ(Util::bigIntUnits[26].name, "aa");
  EXPECT_EQ(Util::bigIntUnits.back().v, 96);
  EXPECT_EQ(Util::bigIntUnits.back().name, "ee");

  // The cut keeps the first ten characters of the decimal text and stores the number of dropped
  // ones as the exponent. Digits are dropped without rounding.
  EXPECT_EQ(Util::BigInteger2BigInt(Big("1234567890")), (Util::BigInt{1234567890, 0}));
  EXPECT_EQ(Util::BigInteger2BigInt(Big("12345678901")), (Util::BigInt{1234567890, 1}));
  EXPECT_EQ(Util::BigInteger2BigInt(Big("-123456789")), (Util::BigInt{-123456789, 0}));
  EXPECT_EQ(Util::BigInteger2BigInt(Big("-1234567890")), (Util::BigInt{-123456789, 1}));  // the sign is a character
}

TEST(BattleUtilTest, BigIntConversion) {
  EXPECT_EQ(core::BigInteger(BigInt{15, 3}), core::BigInteger(15000));
  // A negative exponent does not divide: the mantissa comes back unchanged, as with exponent 0.
  EXPECT_EQ(core::BigInteger(BigInt{15, -2}), core::BigInteger(15));
  EXPECT_EQ(core::BigInteger(BigInt{-7, 0}), core::BigInteger(-7));
  // The product no longer fits in 64 bits, so the scaling must happen in big-integer arithmetic.
  EXPECT_EQ(BigInt({INT64_MAX, 2}).ToBigInteger(), Big("922337203685477580700"));
  // The limit itself is still accepted. One with that many zeros behind it has kMaxExp + 1 digits.
  EXPECT_EQ(BigInt({1, BigInt::kMaxExp}).ToBigInteger().ToString().size(), static_cast<std::size_t>(BigInt::kMaxExp) + 1);
  try {
    (void)BigInt({1, INT64_MAX}).ToBigInteger();
    FAIL() << "a huge exponent converted";
  } catch (const std::overflow_error& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
}

class BattleUtilSceneTest : public ::testing::Test {
 protected:
  // Resetting before as well as after keeps objects left by an earlier test out of this one.
  void SetUp() override { engine::App::Reset(); }
  void TearDown() override {
    engine::AssetStore::Reset();
    engine::App::Reset();
  }
};

class Probe : public engine::Component {
  ENGINE_OBJECT_TYPE(Probe, engine::Component, "Test.Probe")
};

// The name is first tried as a path from the given transform. If that fails, the same search is
// repeated in each child in order, so a deeper match in an earlier branch wins over a shallower
// one in a later branch.
TEST_F(BattleUtilSceneTest, FindChildByPathThenDepthFirst) {
  // root ─ a ─ x ─ target (first in depth-first order)
  //      │   └ y
  //      └ b ─ target
  //          └ x ─ y
  auto* root = engine::SceneObject::Create("root");
  auto* a = engine::SceneObject::Create("a", root);
  auto* ax = engine::SceneObject::Create("x", a);
  auto* deep = engine::SceneObject::Create("target", ax);
  auto* ay = engine::SceneObject::Create("y", a);
  auto* b = engine::SceneObject::Create("b", root);
  auto* shallow = engine::SceneObject::Create("target", b);
  auto* bx = engine::SceneObject::Create("x", b);
  auto* bxy = engine::SceneObject::Create("y", bx);
  b->SetActive(false);  // inactive children are searched too

  auto find = [&](const char* name) { return Util::FindChild(&root->GetTransform(), name); };
  EXPECT_EQ(find("a/x"), &ax->GetTransform());          // the path first
  EXPECT_EQ(find("b/x/y"), &bxy->GetTransform());
  EXPECT_EQ(find("target"), &deep->GetTransform());     // then depth-first, children in order
  EXPECT_EQ(find("y"), &ay->GetTransform());
  EXPECT_EQ(find("x/y"), &bxy->GetTransform());          // a/x has no y child; b/x does
  EXPECT_EQ(find("missing"), nullptr);
  EXPECT_EQ(Util::FindChild(nullptr, "a"), nullptr);
  (void)shallow;
}

TEST_F(BattleUtilSceneTest, ComponentAndLayerHelpers) {
  auto* go = engine::SceneObject::Create("unit");
  Probe* added = Util::AddMissingComponent<Probe>(go);
  EXPECT_EQ(Util::AddMissingComponent<Probe>(go), added);
  EXPECT_EQ(Util::AddMissingComponent(go, Probe::StaticType()), added);
  EXPECT_EQ(go->GetComponents<Probe>().size(), 1u);
  // A null object is refused with an exception, whereas FindChild accepts a null start and returns
  // null.
  EXPECT_THROW(Util::AddMissingComponent<Probe>(nullptr), std::invalid_argument);

  auto* child = engine::SceneObject::Create("child", go);
  auto* grandChild = engine::SceneObject::Create("grandChild", child);
  // Deactivating the child shows that the layer change also reaches inactive objects and what lies
  // below them. The object passed in gets the layer too.
  child->SetActive(false);
  Util::SetChildrenLayer(go, 2);
  EXPECT_EQ(go->Layer(), 2);
  EXPECT_EQ(child->Layer(), 2);
  EXPECT_EQ(grandChild->Layer(), 2);
  // Valid layers end at 31. The check comes before the first write, so a refused call leaves the
  // old layer in place.
  EXPECT_THROW(Util::SetChildrenLayer(go, 32), std::out_of_range);
  EXPECT_EQ(go->Layer(), 2);
}

TEST_F(BattleUtilSceneTest, TemplateLoadersReportCompletion) {
  auto spark = std::make_shared<engine::ObjectTemplate>("spark", [](engine::SceneObject&) {});
  auto smoke = std::make_shared<engine::ObjectTemplate>("smoke", [](engine::SceneObject&) {});
  engine::AssetStore::Add("Effects/Spark", spark, {"effects"});
  engine::AssetStore::Add("Effects/Smoke", smoke, {"effects"});
  auto one = Util::LoadTemplateAsync("Effects/Spark");
  auto all = Util::LoadTemplatesAsync("effects");
  auto missing = Util::LoadTemplateAsync("Effects/None");
  // Loads finish during a frame, not at the call, so nothing may be read from the handle before
  // App::Frame has run.
  EXPECT_FALSE(one->IsDone());
  engine::App::Frame(0.016f);
  ASSERT_TRUE(one->Succeeded());
  EXPECT_EQ(one->Result(), spark);
  EXPECT_EQ(all->Results(), (std::vector<std::shared_ptr<engine::ObjectTemplate>>{spark, smoke}));
  // A missing key still completes. Callers must check Succeeded, since IsDone alone does not mean
  // there is a result.
  EXPECT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->Succeeded());
}

TEST(BattleUtilListTest, TrimExcessAndCollectionTypes) {
  core::List<int> list{1, 2, 3, 4, 5};
  Util::TrimExcess(list, 3);
  EXPECT_EQ(list.Items(), (std::vector<int>{1, 2, 3}));
  // The limit is an upper bound: a larger number neither pads the list nor fails.
  Util::TrimExcess(list, 5);
  EXPECT_EQ(list.Count(), 3u);
  Util::TrimExcess(list, 0);
  EXPECT_TRUE(list.Empty());
  EXPECT_THROW(Util::TrimExcess(list, -1), std::invalid_argument);

  static_assert(Util::IsCollectionType<core::List<int>>());
  // Const and reference are stripped before the type is judged. A string is not counted as a
  // collection, although it has container operations.
  static_assert(Util::IsCollectionType<const core::Dictionary<int, std::string>&>());
  static_assert(Util::IsCollectionType<std::vector<float>>());
  static_assert(!Util::IsCollectionType<std::string>());
  static_assert(!Util::IsCollectionType<int>());
  static_assert(!Util::IsCollectionType<BigInt>());
}

}  // namespace
