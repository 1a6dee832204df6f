// The visual side of buffs: which effects the buffs call for, the diff between two sets, and
// tints and pooled effect models on a unit's view.
#include "battle/buffs/buff_effect.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "battle/actions.h"
#include "battle/base/battle_layer.h"
#include "battle/buffs/buff.h"
#include "battle/pool/ez_pool.h"
#include "battle/pool/pool_object.h"
#include "battle/units/unit_view.h"
#include "buff_fixture.h"
#include "platform/engine/surface_material.h"
#include "platform/engine/model_surface.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene_object.h"

namespace {

using engine::SceneObject;

// Turns an effect into a short text so that expected lists can be written as strings. The sign
// comes from effState, "+" for Add and "-" for Remove, and is left out for other states, as in
// what Collect returns. The attach position prints as its number, so fx_ice added at Head reads
// "+model fx_ice 0".
std::string Describe(const EffectInfo& e) {
  const char* state = e.effState == EffectState::Add ? "+" : e.effState == EffectState::Remove ? "-" : "";
  std::ostringstream text;
  if (e.effectType == EffectType::SetColor) {
    text << state << "tint " << e.color.r << ' ' << e.color.g << ' ' << e.color.b << ' ' << e.color.a;
  } else {
    text << state << "model " << e.effModel << ' ' << static_cast<int>(e.attachPos);
  }
  return text.str();
}

std::vector<std::string> Describe(const BuffEffect::Effects& effects) {
  std::vector<std::string> out;
  for (const auto& e : effects) out.push_back(Describe(e));
  return out;
}

// Sets up one monster with a view, a tintable surface and a pool for each effect model the rows
// name. Monster and view point at each other, so a change made through buffMgr reaches the surface
// and the attachment points, where Tint and Attached read it back.
class BuffEffectTest : public BuffTest {
 protected:
  void SetUp() override {
    BuffTest::SetUp();
    pools_ = EzPool::Create();
    for (const char* name : {"fx_ice", "fx_poison", "fx_fire"}) {
      auto objectTemplate = std::make_shared<engine::ObjectTemplate>(
          name, [](SceneObject& root) { SceneObject::Create("spark", &root); });
      EzPool::AddPool(std::make_shared<PoolInfo>(name, objectTemplate, 1, false));
    }
    UnitView::Initiallize();
    // Effect models returned to their pool are parented under this object.
    battle->poolRoot = &SceneObject::Create("pool root")->GetTransform();
    monster = MakeMonster();
    SceneObject* go = SceneObject::Create("monster");
    surface = go->AddComponent<engine::ModelSurface>();
    surface->commonMaterial = std::make_shared<engine::SurfaceMaterial>(UnitView::TD_SHADER_NAME);
    view = go->AddComponent<UnitView>();
    view->unit = monster;
    monster->view = view;
  }
  void TearDown() override {
    // The pool instance is static and would carry over into the next test, so it is dropped by
    // hand, before the base class resets the engine.
    EzPool::instance.reset();
    BuffTest::TearDown();
  }

  // Builds the buffs directly instead of through AddBuff, so group and priority rules play no
  // part: the list keeps the order of the ids, and the same id may appear twice. A duration of 0
  // gives them no time limit.
  BuffEffect::Effects CollectRows(std::initializer_list<std::int32_t> ids) {
    BuffEffect::Buffs buffs;
    for (std::int32_t id : ids) buffs.Add(Buff::Create(monster, monster, Args(id, 0)));
    return BuffEffect::Collect(buffs);
  }
  engine::Color Tint() { return surface->OwnMaterial().GetColor(UnitView::_Color()); }
  // Looks below the attachment point itself, so a model that was moved elsewhere, or returned to
  // its pool, gives null.
  SceneObject* Attached(AttachPos pos, const std::string& name) {
    engine::Transform* point = view->GetAttachTr(pos);
    engine::Transform* found = point->Find(name);
    return found != nullptr ? found->GetSceneObject() : nullptr;
  }

  std::shared_ptr<EzPool> pools_;
  std::shared_ptr<Monster> monster;
  engine::ModelSurface* surface = nullptr;
  UnitView* view = nullptr;
};

// Collect compares an effect only with those before it. Rows 30 and 31 show effects of Type 1 with
// priorities 5 and 3: with 30 first, the 3 meets a higher rank and is dropped; with 31 first, the
// 5 is added and the 3 is not taken back. An effect row called for by several buffs is listed
// once.
TEST_F(BuffEffectTest, CollectKeepsAnEffectUnlessAnEarlierOneOfItsTypeRanksHigher) {
  const std::string red = "tint 1 0 0 1";
  const std::string blue = "tint 0 0 1 1";
  struct Case {
    std::initializer_list<std::int32_t> buffs;
    std::vector<std::string> effects;
  };
  const Case cases[] = {
      {{30, 31}, {red}},                                        // 5 before 3: the later one loses
      {{31, 30}, {"model fx_ice 0", red}},                      // 3 before 5: both stay
      {{30, 33}, {red, "model fx_fire 3"}},                     // equal priorities both stay
      {{30, 34, 30}, {red}},                                    // one effect row, shown once
      {{32}, {blue, "model fx_poison 1"}},                      // a row's tint, then its model
      {{20, 31}, {"model fx_ice 0"}},                           // a buff without effect
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(CollectRows(c.buffs)), c.effects);

  // Collect goes by the list alone and does not ask whether a buff is dead, so an ended buff keeps
  // its effect until it is taken out of the list.
  BuffEffect::Buffs withDead;
  auto dead = Buff::Create(monster, monster, Args(31, 0));
  dead->Destroy();
  withDead.Add(dead);
  EXPECT_EQ(Describe(BuffEffect::Collect(withDead)), std::vector<std::string>{"model fx_ice 0"});
}

TEST_F(BuffEffectTest, DiffListsRemovalsInOldOrderThenAdditionsInNewOrder) {
  const auto a = CollectRows({31, 32});  // ice, blue, poison
  const auto b = CollectRows({30, 32});  // red, blue, poison
  // A null old list stands for nothing shown yet, so every effect becomes an addition. Between a
  // and b the blue tint and fx_poison are in both and produce no entry; only ice leaves and red
  // arrives.
  EXPECT_EQ(Describe(BuffEffect::Diff(nullptr, a)),
            (std::vector<std::string>{"+model fx_ice 0", "+tint 0 0 1 1", "+model fx_poison 1"}));
  EXPECT_EQ(Describe(BuffEffect::Diff(&a, b)), (std::vector<std::string>{"-model fx_ice 0", "+tint 1 0 0 1"}));
  EXPECT_TRUE(BuffEffect::Diff(&a, a).Empty());
}

TEST_F(BuffEffectTest, TintsFollowTheBuffsAndRemovingOneOfTwoLeavesWhite) {
  BuffMgr& mgr = *monster->buffMgr;
  mgr.AddBuff(monster, Args(30, 1));
  EXPECT_EQ(Tint(), engine::Color(1, 0, 0, 1));
  mgr.AddBuff(monster, Args(32, 2));
  EXPECT_EQ(Tint(), engine::Color(0, 0, 1, 1)) << "the later tint is applied last";
  // Ten steps are one second, so buff 30 ends and buff 32 stays. Taking off the red tint writes
  // white and does not apply the blue one again, although effectList still holds blue and
  // fx_poison.
  Step(10);
  EXPECT_EQ(Tint(), engine::Color::White()) << "removing one of two tints";
  EXPECT_EQ(mgr.effectList->Count(), 2u);
}

TEST_F(BuffEffectTest, ModelsAttachUnderTheirPointOnTheBattleLayerAndReturnToThePool) {
  BuffMgr& mgr = *monster->buffMgr;
  EXPECT_FALSE(mgr.effectList.has_value());
  mgr.AddBuff(monster, Args(31, 1));
  SceneObject* ice = Attached(AttachPos::Head, "fx_ice");
  ASSERT_NE(ice, nullptr);
  EXPECT_TRUE(ice->ActiveFlag());
  EXPECT_EQ(ice->GetTransform().LocalPosition(), engine::Vector3::Zero());
  EXPECT_EQ(ice->Layer(), BattleLayer::battle);
  // The layer has to reach the children as well; the "spark" child comes from the pool's template.
  EXPECT_EQ(ice->GetChild(0)->Layer(), BattleLayer::battle);

  Step(10);
  EXPECT_EQ(Attached(AttachPos::Head, "fx_ice"), nullptr);
  EXPECT_EQ(ice->Parent(), battle->poolRoot->GetSceneObject());
  EXPECT_TRUE(ice->GetComponent<PoolObject>()->isPooled);
  EXPECT_EQ(EzPool::Spawn("fx_ice"), ice) << "back in its pool for the next user";
}

TEST_F(BuffEffectTest, AModelSharedByTwoBuffsStaysUntilTheLastOfThemEnds) {
  BuffMgr& mgr = *monster->buffMgr;
  mgr.AddBuff(monster, Args(31, 1));
  mgr.AddBuff(monster, Args(35, 2));
  SceneObject* ice = Attached(AttachPos::Head, "fx_ice");
  ASSERT_NE(ice, nullptr);
  // Both buffs show effect row 2, which Collect lists once. When buff 31 ends after one second,
  // buff 35 still calls for the row, so old and new lists are equal and the model is not touched.
  // It goes back after two seconds, when the list no longer has it.
  Step(10);
  EXPECT_EQ(Attached(AttachPos::Head, "fx_ice"), ice);
  EXPECT_FALSE(ice->GetComponent<PoolObject>()->isPooled);
  Step(10);
  EXPECT_TRUE(ice->GetComponent<PoolObject>()->isPooled) << "the object attached first is the one returned";
}

TEST_F(BuffEffectTest, RemovalReturnsOnlyTheObjectItAttachedIfStillThere) {
  BuffMgr& mgr = *monster->buffMgr;
  mgr.AddBuff(monster, Args(31, 0));
  SceneObject* ice = Attached(AttachPos::Head, "fx_ice");
  ASSERT_NE(ice, nullptr);
  // Something else moved the effect away and put an object of the same name in its place.
  ice->GetTransform().SetParent(nullptr, true);
  SceneObject* lookalike = SceneObject::Create("fx_ice", view->GetAttachTr(AttachPos::Head)->GetSceneObject());
  // RemoveBuff is followed by Update, which drops the buff and takes its effect off. The removal
  // goes by the object that was attached, not by its name: ice is no longer at the point, so it is
  // left alone, and the lookalike was not attached by the buff.
  mgr.RemoveBuff(31);
  mgr.Update();
  EXPECT_EQ(Attached(AttachPos::Head, "fx_ice"), lookalike);
  EXPECT_FALSE(ice->GetComponent<PoolObject>()->isPooled);
}

TEST_F(BuffEffectTest, AModelWithoutItsPointOrItsPoolIsHandledWithoutLoss) {
  BuffMgr& mgr = *monster->buffMgr;
  mgr.AddBuff(monster, Args(33, 1));  // fx_fire at Rotate: this model has no rotate node
  ASSERT_NE(view->GetSceneObject()->Find("fx_fire"), nullptr);
  // With no rotate node the model is attached to the view's own object instead.
  EXPECT_EQ(view->GetSceneObject()->Find("fx_fire")->Parent(), view->GetSceneObject());

  // Without its pool the model is skipped and logged, but the tint in the same effect row is still
  // applied. The steps below end the buff, so the removal also has to cope with a model that was
  // never attached.
  pools_->poolDictionary.erase("fx_poison");
  const auto poison = mgr.AddBuff(monster, Args(32, 1));
  EXPECT_NE(poison, nullptr) << "the buff itself still works";
  EXPECT_EQ(console.Count("buff effect skipped, the pool has no fx_poison"), 1u);
  EXPECT_EQ(Tint(), engine::Color(0, 0, 1, 1)) << "and so does the rest of its effect";
  Step(10);
  EXPECT_TRUE(poison->IsDead());
  EXPECT_EQ(mgr.buffs.Count(), 0u);
}

TEST_F(BuffEffectTest, ADeadMonsterGetsNoEffectAndClearingTakesEveryEffectOff) {
  BuffMgr& mgr = *monster->buffMgr;
  mgr.AddBuff(monster, Args(32, 0));
  SceneObject* poison = Attached(AttachPos::Foot, "fx_poison");
  ASSERT_NE(poison, nullptr);
  mgr.ClearBuffEffect();
  EXPECT_EQ(Tint(), engine::Color::White());
  EXPECT_TRUE(poison->GetComponent<PoolObject>()->isPooled);
  EXPECT_EQ(mgr.effectList->Count(), 2u) << "the list itself stays";

  // Clearing left blue and fx_poison in effectList, so the next addition sees them as already
  // shown. The difference is red alone, which is why the tint becomes red and the cleared effects
  // do not come back.
  mgr.AddBuff(monster, Args(30, 0));
  ASSERT_EQ(Tint(), engine::Color(1, 0, 0, 1));
  battle->actions->DespawnMonster(monster, false);
  EXPECT_EQ(Tint(), engine::Color::White()) << "the pooled model goes back untinted";
  EXPECT_TRUE(monster->IsDead());
  EXPECT_EQ(mgr.AddBuff(monster, Args(31, 1)), nullptr);
  EXPECT_EQ(Attached(AttachPos::Head, "fx_ice"), nullptr);
}

}  // namespace
