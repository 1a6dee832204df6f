/*
 * Takes an effect from the pools, puts it on the battle layer and places it by type. The world
 * position set first is final for None; the other types replace it once a parent is chosen.
 */
#include "battle/pool/effect_spawn.h"

#include "battle/base/battle_layer.h"
#include "battle/pool/ez_pool.h"
#include "platform/engine/console.h"
#include "platform/engine/layer_tree.h"

void EffectSpawn::OnCreate() { rotateRoot = GetSceneObject()->Find(kRotatePath); }

engine::SceneObject* EffectSpawn::Spawn(const std::string& effectName, SpawanType type) {
  engine::SceneObject* go = EzPool::TrySpawn(effectName);
  if (go == nullptr) {
    engine::ConsoleWrite(engine::ConsoleType::Info, effectName + "cant spawn");
    return nullptr;
  }
  engine::SetLayerInTree(*go, BattleLayer::battle);
  engine::Transform& effect = go->GetTransform();
  effect.SetPosition(GetTransform().Position());
  if (type == SpawanType::None) return go;

  engine::Transform* parent = &GetTransform();
  if (type == SpawanType::Rotate && rotateRoot) parent = &rotateRoot->GetTransform();
  effect.SetParent(parent, true);
  if (type == SpawanType::Rotate) effect.SetRotation(parent->Rotation());
  // Local values are relative to the parent, so they must be set after SetParent.
  effect.SetLocalPosition(engine::Vector3::Zero());
  effect.SetLocalScale(engine::Vector3::One());
  return go;
}
