/*
 * Keeps named object pools and routes spawns and despawns to them. The static calls work on the
 * shared `instance`, which Create must have set; without it they log an error and do nothing. A
 * spawn finds the pool by name, while a return finds it through the name stored in the object's
 * PoolObject. TrySpawn also loads templates for unknown names, and the load's completion registers
 * the new pool through AddPoolInfo.
 */
#include "battle/pool/ez_pool.h"

#include <utility>
#include <vector>

#include "audio/audio_manager.h"
#include "battle/base/util.h"
#include "platform/engine/console.h"

using engine::ConsoleType;
using engine::ConsoleWrite;
using engine::SceneObject;

std::shared_ptr<EzPool> EzPool::instance;

namespace {

EzPool* Registry(const char* operation) {
  if (!EzPool::instance) {
    ConsoleWrite(ConsoleType::Error, std::string("EzPool.") + operation + ": no EzPool has been created");
  }
  return EzPool::instance.get();
}

// Every pooled object below go, active or not, that is still out. Allocates only when there
// is one: a plain despawn stays free of allocation.
void CollectOut(const SceneObject& go, std::vector<engine::Ref<PoolObject>>& out) {
  // Walks depth first and lists a parent before its children. The starting object itself is not
  // included.
  for (std::size_t i = 0; i < go.ChildCount(); ++i) {
    const SceneObject& child = *go.GetChild(i);
    auto* po = child.GetComponent<PoolObject>();
    if (po != nullptr && !po->isPooled) out.emplace_back(po);
    CollectOut(child, out);
  }
}

}  // namespace

std::shared_ptr<EzPool> EzPool::Create() {
  // Replaces any earlier instance, which lives on only while someone else holds it; its pools are
  // not carried over.
  instance = std::make_shared<EzPool>(Token{});
  return instance;
}

void EzPool::AddPool(const std::shared_ptr<PoolInfo>& poolInfo) {
  if (EzPool* pools = Registry("AddPool")) pools->AddPoolInfo(poolInfo);
}

void EzPool::AddPoolInfo(const std::shared_ptr<PoolInfo>& poolInfo) {
  if (!poolInfo) {
    ConsoleWrite(ConsoleType::Error, "EzPool.AddPoolInfo: no pool info");
    return;
  }
  if (poolInfo->poolName.empty()) {
    ConsoleWrite(ConsoleType::Error, "Pool does not have a name!");
    return;
  }
  // The first registration of a name wins. Both containers are changed only after all checks, so a
  // rejected info leaves neither half updated.
  for (const auto& info : poolInfos) {
    if (info->poolName == poolInfo->poolName) {
      ConsoleWrite(ConsoleType::Error, "duplicated name " + poolInfo->poolName);
      return;
    }
  }
  poolInfos.Add(poolInfo);
  poolDictionary[poolInfo->poolName] =
      std::make_unique<Pool>(poolInfo->poolName, poolInfo->template_, poolInfo->poolSize, poolInfo->fixedSize);
}

Pool* EzPool::FindPool(const std::string& poolName) const {
  const auto found = poolDictionary.find(poolName);
  return found == poolDictionary.end() ? nullptr : found->second.get();
}

// Returns null in two cases: an unknown name is logged as an error, an exhausted pool as a
// warning.
SceneObject* EzPool::GetObjectFromPool(const std::string& poolName) {
  Pool* pool = FindPool(poolName);
  if (pool == nullptr) {
    ConsoleWrite(ConsoleType::Error, "Invalid pool name specified: " + poolName);
    return nullptr;
  }
  SceneObject* object = pool->NextAvailableObject();
  if (object == nullptr) {
    ConsoleWrite(ConsoleType::Warning, "No object available in pool. Consider setting fixedSize to false.: " + poolName);
  }
  return object;
}

void EzPool::ReturnObjectToPool(SceneObject* go) {
  if (go == nullptr) return;
  auto* po = go->GetComponent<PoolObject>();
  if (po == nullptr) {
    ConsoleWrite(ConsoleType::Warning, "Specified object is not a pooled instance: " + go->Name());
    return;
  }
  Pool* pool = FindPool(po->poolName);
  if (pool == nullptr) {
    ConsoleWrite(ConsoleType::Warning, "No pool available with name: " + po->poolName);
    return;
  }
  pool->ReturnObjectToPool(*po);
}

SceneObject* EzPool::Spawn(const std::string& poolName, SceneObject* parent, engine::Vector3 position) {
  EzPool* pools = Registry("Spawn");
  if (pools == nullptr) return nullptr;
  SceneObject* object = pools->GetObjectFromPool(poolName);
  if (object == nullptr) return nullptr;
  // The parent is set before the position, so `position` is where the object ends up in the world,
  // whatever its parent.
  object->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, true);
  object->GetTransform().SetPosition(position);
  return object;
}

// Spawns at once when the pool exists. Otherwise it starts a load and returns null; parent and
// position are not remembered, so the caller has to ask again later.
SceneObject* EzPool::TrySpawn(const std::string& poolName, SceneObject* parent, engine::Vector3 position) {
  EzPool* pools = Registry("TrySpawn");
  if (pools == nullptr) return nullptr;
  if (pools->FindPool(poolName) != nullptr) return Spawn(poolName, parent, position);
  // One load per key, however often it is asked for before the load is done.
  if (!pools->loading_.insert(poolName).second) return nullptr;
  const auto load = TDBattle::Util::LoadTemplateAsync(poolName);
  // The load may outlast this EzPool. A weak pointer does not keep it alive, and the result is
  // dropped if it is gone.
  std::weak_ptr<EzPool> owner = instance;
  load->OnCompleted([owner, poolName](engine::PendingOperation& op) {
    // The cast relies on the operation being the template load started above.
    const auto& done = static_cast<engine::AssetLoad<engine::ObjectTemplate>&>(op);
    if (auto self = owner.lock()) self->OnTemplateLoaded(poolName, done.Result(), done.Error());
  });
  return nullptr;
}

void EzPool::OnTemplateLoaded(const std::string& key, const std::shared_ptr<engine::ObjectTemplate>& loaded,
                              const std::string& error) {
  // Cleared before the outcome is checked, so a failed key can be requested again.
  loading_.erase(key);
  if (!loaded) {
    ConsoleWrite(ConsoleType::Error, "EzPool could not load the template '" + key + "': " + error);
    return;
  }
  // Registered meanwhile (under the key or under the template's own name): the loaded template
  // is not kept.
  if (FindPool(key) != nullptr || FindPool(loaded->Name()) != nullptr) return;
  // The pool takes the template's own name, not the key, and starts with size 0 and no fixed
  // limit.
  AddPoolInfo(std::make_shared<PoolInfo>(loaded->Name(), loaded, 0, false));
}

// Without an audio manager, or with sound off, nothing is spawned or loaded. The first request for
// an unknown sound only loads it, so it is not heard.
void EzPool::TryPlaySound(const std::string& sound, SceneObject* parent) {
  const Halvern::AudioManager* audio = Halvern::AudioManager::Instance();
  if (audio != nullptr && audio->IsSoundOn()) TrySpawn(sound, parent, engine::Vector3::Zero());
}

void EzPool::Despawn(SceneObject* go, SceneObject* parent) {
  if (go == nullptr) return;
  EzPool* pools = Registry("Despawn");
  if (pools == nullptr) return;
  if (parent != nullptr) go->GetTransform().SetParent(&parent->GetTransform(), true);
  // The root goes back first, and the nested objects are collected afterwards, so those its
  // deactivation hooks have already returned are left out. Nested objects are returned even when
  // the root is not pooled and only causes a warning.
  pools->ReturnObjectToPool(go);
  // Collected into a list before any is returned, because a return may change the hierarchy being
  // walked.
  std::vector<engine::Ref<PoolObject>> nested;
  CollectOut(*go, nested);
  for (const auto& po : nested) {
    // Returning one object runs its deactivation hooks, which may have returned others.
    if (po && !po->isPooled) pools->ReturnObjectToPool(po->GetSceneObject());
  }
}
