/*
 * Exercises the pool registry from registration to reuse. Registering a pool builds its initial
 * instances, Spawn takes the top of a stack of free ones or grows the pool unless it is fixed, and
 * Despawn puts an instance back inactive. TrySpawn adds pools on demand, with the load ending in a
 * later engine frame. Refused operations log a message and change nothing, which the tests read
 * through the console capture. Timed components are driven by stepping engine frames by hand.
 */
#include "battle/pool/ez_pool.h"

#include <gtest/gtest.h>

#include "battle/pool/auto_despawn.h"
#include "battle/pool/auto_hidden.h"
#include "pool_fixture.h"

namespace {

using engine::SceneObject;

TEST_F(PoolTest, PoolsGrowOrStayFixedAsRegistered) {
  EzPool::AddPool(Info("arrow", 2, true));
  EzPool::AddPool(Info("coin", 1, false));
  // Two arrows and one coin are built at registration, before any spawn.
  EXPECT_EQ(built_, 3);
  EXPECT_EQ(pools_->poolInfos.Count(), 2u);

  SceneObject* a = EzPool::Spawn("arrow");
  SceneObject* b = EzPool::Spawn("arrow");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(EzPool::Spawn("arrow"), nullptr);
  // One refused spawn logs two messages, so both counts are 1.
  EXPECT_EQ(console_.Count("No object available & cannot grow pool: arrow"), 1u);
  EXPECT_EQ(console_.Count("No object available in pool. Consider setting fixedSize to false.: arrow"), 1u);
  EzPool::Despawn(b);
  EXPECT_EQ(EzPool::Spawn("arrow"), b);

  SceneObject* c1 = EzPool::Spawn("coin");
  SceneObject* c2 = EzPool::Spawn("coin");
  ASSERT_NE(c2, nullptr);
  EXPECT_NE(c1, c2);
  // The growable pool raises its size with each extra instance: coin goes from 1 to 2, and the
  // total built from 3 to 4.
  EXPECT_EQ(pools_->FindPool("coin")->poolSize, 2);
  EXPECT_EQ(built_, 4);
  EXPECT_EQ(c2->GetComponent<PoolObject>()->poolName, "coin");
}

TEST_F(PoolTest, ReturnedInstancesWaitInactiveUnderThePoolRootAndComeBackReset) {
  EzPool::AddPool(Info("orc", 1, false));
  SceneObject* poolRoot = SceneObject::Create("PoolRoot");
  SceneObject* lane = SceneObject::Create("Lane");
  lane->GetTransform().SetPosition({5, 0, 0});

  SceneObject* orc = EzPool::Spawn("orc", lane, {6, 0, -2});
  ASSERT_NE(orc, nullptr);
  EXPECT_TRUE(orc->ActiveFlag());
  EXPECT_EQ(orc->Parent(), lane);
  // The position passed to Spawn is in world space: with the lane at x 5 the result is 6, not 11.
  EXPECT_EQ(orc->GetTransform().Position(), engine::Vector3(6, 0, -2));
  auto* po = orc->GetComponent<PoolObject>();
  EXPECT_FALSE(po->isPooled);

  EzPool::Despawn(orc, poolRoot);
  EXPECT_EQ(orc->Parent(), poolRoot);
  EXPECT_FALSE(orc->ActiveFlag());
  EXPECT_TRUE(po->isPooled);
  // A second return is harmless: the instance is on the stack once.
  EzPool::Despawn(orc, poolRoot);
  // A duplicate on the stack would let two later spawns share one instance. The isPooled flag
  // marks what has already been returned.
  EXPECT_EQ(pools_->FindPool("orc")->availableObjStack.size(), 1u);

  SceneObject* again = EzPool::Spawn("orc", nullptr, {1, 0, 1});
  EXPECT_EQ(again, orc);
  EXPECT_TRUE(again->ActiveFlag());
  EXPECT_EQ(again->Parent(), nullptr);
  EXPECT_EQ(again->GetTransform().Position(), engine::Vector3(1, 0, 1));
  EXPECT_FALSE(po->isPooled);
  // The only instance is in use again, so the pool has to build another.
  EXPECT_NE(EzPool::Spawn("orc"), orc);
}

TEST_F(PoolTest, DespawnReturnsNestedPooledObjectsWhereTheyAre) {
  EzPool::AddPool(Info("model", 0, false));
  EzPool::AddPool(Info("burn", 0, false));
  SceneObject* model = EzPool::Spawn("model");
  SceneObject* burn = EzPool::Spawn("burn", model->Find("Body"));
  // The first burn is still out, so this builds a second one, which is then returned and stays
  // under the model.
  SceneObject* idle = EzPool::Spawn("burn", model);
  EzPool::Despawn(idle);

  // Returning the model also returns burn, found below Body. The idle one is already pooled and is
  // not pushed again, so the stack holds exactly two.
  EzPool::Despawn(model);
  EXPECT_TRUE(burn->GetComponent<PoolObject>()->isPooled);
  EXPECT_FALSE(burn->ActiveFlag());
  EXPECT_EQ(burn->Parent(), model->Find("Body"));
  EXPECT_EQ(pools_->FindPool("burn")->availableObjStack.size(), 2u);
  // Last in, first out: burn was returned after idle.
  EXPECT_EQ(EzPool::Spawn("burn"), burn);
}

TEST_F(PoolTest, ProblemsAreLoggedAndAnsweredWithNone) {
  EzPool::AddPool(Info("", 1, false));
  EXPECT_EQ(console_.Count("Pool does not have a name!"), 1u);
  EzPool::AddPool(Info("gem", 1, false));
  EzPool::AddPool(Info("gem", 3, false));
  EXPECT_EQ(console_.Count("duplicated name gem"), 1u);
  // The first registration wins: the size stays 1, not the 3 of the duplicate.
  EXPECT_EQ(pools_->FindPool("gem")->poolSize, 1);

  EXPECT_EQ(EzPool::Spawn("nothing"), nullptr);
  EXPECT_EQ(console_.Count("Invalid pool name specified: nothing"), 1u);

  SceneObject* loose = SceneObject::Create("Loose");
  EzPool::Despawn(loose);
  EXPECT_EQ(console_.Count("Specified object is not a pooled instance: Loose"), 1u);
  // Now the object has a PoolObject, so it passes the earlier check and fails on the unknown pool
  // name instead.
  loose->AddComponent<PoolObject>()->poolName = "gone";
  EzPool::Despawn(loose);
  EXPECT_EQ(console_.Count("No pool available with name: gone"), 1u);

  SceneObject* gem = EzPool::Spawn("gem");
  auto* po = gem->GetComponent<PoolObject>();
  EzPool::AddPool(Info("ruby", 0, false));
  // The pool compares names before touching the object, so a mismatch leaves the gem active and
  // still marked as in use.
  pools_->FindPool("ruby")->ReturnObjectToPool(*po);
  EXPECT_EQ(console_.Count("Trying to add object to incorrect pool gem ruby"), 1u);
  EXPECT_FALSE(po->isPooled);
  EXPECT_TRUE(gem->ActiveFlag());
}

TEST_F(PoolTest, InstancesDestroyedWhileWaitingAreSkipped) {
  EzPool::AddPool(Info("tile", 2, false));
  Pool* pool = pools_->FindPool("tile");
  // The back of the stack is what the next spawn would take, so destroying it forces the skip.
  SceneObject* top = pool->availableObjStack.back()->GetSceneObject();
  engine::Destroy(top);
  // Destruction takes effect at the end of a frame, so one has to pass before the spawn.
  engine::App::Frame(0.02f);
  SceneObject* next = EzPool::Spawn("tile");
  ASSERT_NE(next, nullptr);
  // One spawn removed both entries: the destroyed one was dropped and the live one handed out. The
  // next spawn therefore builds the third instance.
  EXPECT_EQ(pool->availableObjStack.size(), 0u);
  EXPECT_NE(EzPool::Spawn("tile"), nullptr);
  EXPECT_EQ(built_, 3);
}

TEST_F(PoolTest, OnDemandPoolsAreNamedAfterTheLoadedTemplate) {
  engine::AssetStore::Add("Effects/Spark", Template("spark"));
  EXPECT_EQ(EzPool::TrySpawn("Effects/Spark"), nullptr);
  // The second request comes while the load is still pending, so it must not start another.
  EXPECT_EQ(EzPool::TrySpawn("Effects/Spark"), nullptr);
  EXPECT_TRUE(pools_->IsLoading("Effects/Spark"));
  engine::App::Frame(0.02f);
  EXPECT_FALSE(pools_->IsLoading("Effects/Spark"));
  ASSERT_EQ(pools_->poolInfos.Count(), 1u);
  // The pool takes the template's name, not the asset path, so later requests have to ask for
  // "spark".
  EXPECT_EQ(pools_->poolInfos[0]->poolName, "spark");
  EXPECT_EQ(pools_->poolInfos[0]->poolSize, 0);
  EXPECT_FALSE(pools_->poolInfos[0]->fixedSize);
  EXPECT_EQ(built_, 0);
  EXPECT_EQ(console_.Count("duplicated name"), 0u);  // one load for both requests

  SceneObject* spark = EzPool::TrySpawn("spark");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->Name(), "spark");

  engine::AssetStore::Add("ember", Template("ember"));
  EXPECT_EQ(EzPool::TrySpawn("ember"), nullptr);
  engine::App::Frame(0.02f);
  EXPECT_NE(EzPool::TrySpawn("ember"), nullptr);

  EXPECT_EQ(EzPool::TrySpawn("Effects/Missing"), nullptr);
  engine::App::Frame(0.02f);
  EXPECT_EQ(console_.Count("EzPool could not load the template 'Effects/Missing'"), 1u);
  // A failed load also clears the loading mark.
  EXPECT_FALSE(pools_->IsLoading("Effects/Missing"));
}

TEST_F(PoolTest, AnEarlierUsesDelayedDespawnNeverTouchesTheNextUse) {
  auto info = std::make_shared<PoolInfo>("hit", std::make_shared<engine::ObjectTemplate>("hit", [](SceneObject& root) {
    root.AddComponent<AutoDespawn>()->time = 1;
  }), 1, false);
  EzPool::AddPool(info);

  SceneObject* first = EzPool::Spawn("hit");
  engine::App::Frame(0.5f);
  // The first use would have ended at 1.0. The second starts at 0.5 and so must last until 1.5: it
  // is still active at 1.25 and gone after the last quarter second. These frame lengths are exact
  // in binary floating point, so the end falls precisely on a frame.
  EzPool::Despawn(first);  // returned early by hand, half a second before its own despawn
  SceneObject* second = EzPool::Spawn("hit");
  ASSERT_EQ(second, first);
  engine::App::Frame(0.5f);
  engine::App::Frame(0.25f);
  EXPECT_TRUE(second->ActiveFlag()) << "the first use's despawn reached the second use";
  engine::App::Frame(0.25f);
  EXPECT_FALSE(second->ActiveFlag());
  EXPECT_TRUE(second->GetComponent<PoolObject>()->isPooled);

  SceneObject* loose = SceneObject::Create("Loose");
  // Without a PoolObject there is no pool to return to, so the call only logs, with the object's
  // name appended to the message.
  loose->AddComponent<AutoDespawn>()->DespawnSelf();
  EXPECT_EQ(console_.Count("poolobj is nullLoose"), 1u);
}

TEST_F(PoolTest, AutoHiddenDeactivatesAfterItsTimeEachActivation) {
  SceneObject* bubble = SceneObject::Create("Bubble");
  // The object is inactive while the component is added and its time set, so the countdown starts
  // with the activation below.
  bubble->SetActive(false);
  bubble->AddComponent<AutoHidden>()->time = 0.5f;
  bubble->SetActive(true);
  engine::App::Frame(0.25f);
  EXPECT_TRUE(bubble->ActiveFlag());
  engine::App::Frame(0.25f);
  EXPECT_FALSE(bubble->ActiveFlag());
  bubble->SetActive(true);
  engine::App::Frame(0.25f);
  EXPECT_TRUE(bubble->ActiveFlag());
  // The second activation counts from zero: 0.25 + 0.3 passes the limit of 0.5.
  engine::App::Frame(0.3f);
  EXPECT_FALSE(bubble->ActiveFlag());
}

TEST_F(PoolTest, StaticOperationsWithoutARegistryLogAndDoNothing) {
  // The fixture's pools_ still holds the registry, but the static functions go through instance.
  EzPool::instance.reset();
  EXPECT_EQ(EzPool::Spawn("any"), nullptr);
  EXPECT_EQ(EzPool::TrySpawn("any"), nullptr);
  EzPool::Despawn(SceneObject::Create("x"));
  // One message from each of the three calls. Despawn looks for the registry first, otherwise the
  // unpooled object would have brought a different message.
  EXPECT_EQ(console_.Count("no EzPool has been created"), 3u);
}

}  // namespace
