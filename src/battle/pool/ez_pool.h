// EzPool: the one registry of object pools for the whole program. The scripts create it and
// register their pools ahead of time; a pool can also be registered on demand: TrySpawn of a
// name without a pool starts loading the template with that key from the asset store and
// returns none, and once the load is done the template gets a growable pool named after the
// loaded template. Every problem is logged and answered with none or by doing nothing; callers
// must accept none.
//
// The static operations work on `instance`, the registry constructed last (kept alive for the
// rest of the run); without one they log an error and do nothing.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "battle/pool/pool.h"
#include "battle/pool/pool_info.h"
#include "core/list.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/vector3.h"

class EzPool {
  struct Token {};

 public:
  core::List<std::shared_ptr<PoolInfo>> poolInfos;
  std::unordered_map<std::string, std::unique_ptr<Pool>> poolDictionary;
  static std::shared_ptr<EzPool> instance;

  // Use Create(); a registry made otherwise does not become the instance.
  explicit EzPool(Token) {}
  EzPool(const EzPool&) = delete;
  EzPool& operator=(const EzPool&) = delete;
  // An empty registry, which becomes `instance`.
  static std::shared_ptr<EzPool> Create();

  static void AddPool(const std::shared_ptr<PoolInfo>& poolInfo);
  void AddPoolInfo(const std::shared_ptr<PoolInfo>& poolInfo);
  engine::SceneObject* GetObjectFromPool(const std::string& poolName);
  void ReturnObjectToPool(engine::SceneObject* go);
  // The pool of that name, or null.
  Pool* FindPool(const std::string& poolName) const;
  // Template loads started by TrySpawn that have not finished.
  bool IsLoading(const std::string& key) const { return loading_.count(key) != 0; }

  static engine::SceneObject* Spawn(const std::string& poolName, engine::SceneObject* parent = nullptr,
                                    engine::Vector3 position = engine::Vector3::Zero());
  static engine::SceneObject* TrySpawn(const std::string& poolName, engine::SceneObject* parent = nullptr,
                                       engine::Vector3 position = engine::Vector3::Zero());
  static void TryPlaySound(const std::string& sound, engine::SceneObject* parent);
  // Returns go (moved under parent first when one is given) and every pooled object below it
  // that is still out.
  static void Despawn(engine::SceneObject* go, engine::SceneObject* parent = nullptr);

 private:
  // Called when a template load started by TrySpawn finishes.
  void OnTemplateLoaded(const std::string& key, const std::shared_ptr<engine::ObjectTemplate>& loaded,
                        const std::string& error);

  std::unordered_set<std::string> loading_;
};
