/*
 * Checks where pooled effects and sounds end up when spawned through EffectSpawn or
 * EzPool::TryPlaySound. The spawn type picks the parent: none, the model itself, or the model's
 * rotate root with the model as fallback. An effect without a pool is first loaded, so the early
 * request yields null and a request after the next engine frame succeeds. Sounds also depend on
 * the global sound switch of the audio manager.
 */
#include "battle/pool/effect_spawn.h"

#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "pool_fixture.h"
#include "platform/engine/quaternion.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

constexpr int kBattleLayer = 2;

// Builds a model away from the origin, optionally with a turned Rotate node below Character.
// EffectSpawn is added last, because rotateRoot is read straight afterwards with no frame in
// between, so the node has to exist by then.
SceneObject* Model(bool withRotate) {
  SceneObject* model = SceneObject::Create("Model");
  model->GetTransform().SetPosition({3, 0, -4});
  if (withRotate) {
    SceneObject* rotate = SceneObject::Create("Rotate", SceneObject::Create("Character", model));
    rotate->GetTransform().SetLocalEulerAngles({0, 90, 0});
  }
  model->AddComponent<EffectSpawn>();
  return model;
}

TEST_F(PoolTest, EffectsArePlacedByTheirSpawnType) {
  EzPool::AddPool(Info("flash", 0, false));
  SceneObject* model = Model(true);
  auto* spawner = model->GetComponent<EffectSpawn>();
  ASSERT_TRUE(spawner->rotateRoot);

  SceneObject* loose = spawner->Spawn("flash", EffectSpawn::SpawanType::None);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->Parent(), nullptr);
  // Without a parent the effect still starts at the model's world position, and the layer is
  // applied to its children as well as its root.
  EXPECT_EQ(loose->GetTransform().Position(), Vector3(3, 0, -4));
  EXPECT_EQ(loose->Layer(), kBattleLayer);
  EXPECT_EQ(loose->Find("Body")->Layer(), kBattleLayer);

  SceneObject* follow = spawner->Spawn("flash", EffectSpawn::SpawanType::Follow);
  // The scale is spoiled before the return. The pool then hands out this same instance, the only
  // free one, so a scale of one below proves that spawning resets it.
  follow->GetTransform().SetLocalScale({2, 2, 2});
  EzPool::Despawn(follow);
  follow = spawner->Spawn("flash", EffectSpawn::SpawanType::Follow);
  EXPECT_EQ(follow->Parent(), model);
  EXPECT_EQ(follow->GetTransform().LocalPosition(), Vector3::Zero());
  EXPECT_EQ(follow->GetTransform().LocalScale(), Vector3::One());

  SceneObject* rotated = spawner->Spawn("flash", EffectSpawn::SpawanType::Rotate);
  EXPECT_EQ(rotated->Parent(), spawner->rotateRoot.Get());
  const Quaternion expected = spawner->rotateRoot->GetTransform().Rotation();
  // The dot product of two unit quaternions is 1 when they are the same rotation, so one tolerance
  // covers all four components.
  EXPECT_NEAR(Quaternion::Dot(rotated->GetTransform().Rotation(), expected), 1, 1e-5f);

  SceneObject* plain = Model(false);
  SceneObject* onModel = plain->GetComponent<EffectSpawn>()->Spawn("flash", EffectSpawn::SpawanType::Rotate);
  EXPECT_EQ(onModel->Parent(), plain);
}

TEST_F(PoolTest, EffectsNotYetLoadedSpawnNothingAndSayWhat) {
  engine::AssetStore::Add("smoke", Template("smoke"));
  auto* spawner = Model(false)->GetComponent<EffectSpawn>();
  EXPECT_EQ(spawner->Spawn("smoke", EffectSpawn::SpawanType::Follow), nullptr);
  EXPECT_EQ(console_.Count("smokecant spawn"), 1u);
  // The load requested by the first Spawn finishes during this frame and registers the pool.
  engine::App::Frame(0.02f);
  EXPECT_NE(spawner->Spawn("smoke", EffectSpawn::SpawanType::Follow), nullptr);
}

TEST_F(PoolTest, SoundsSpawnOnlyWhileSoundIsOn) {
  EzPool::AddPool(Info("click", 0, false));
  SceneObject* button = SceneObject::Create("Button");
  // The switch belongs to a shared instance, so it is set explicitly before each attempt.
  Halvern::AudioManager::Instance()->SetIsSoundOn(false);
  EzPool::TryPlaySound("click", button);
  EXPECT_EQ(button->ChildCount(), 0u);
  Halvern::AudioManager::Instance()->SetIsSoundOn(true);
  EzPool::TryPlaySound("click", button);
  ASSERT_EQ(button->ChildCount(), 1u);
  EXPECT_EQ(button->GetChild(0)->GetTransform().Position(), Vector3::Zero());
}

}  // namespace
