// Pool: the waiting instances of one template, taken and returned last-in-first-out. A fixed
// pool keeps the instances made at its creation; a growable one makes a new instance whenever
// it is empty. Instances that went away while waiting (destroyed with their scene, or by a
// script) are skipped. Taking and returning allocate nothing once the stack has its capacity.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/pool/pool_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class Pool {
 public:
  std::vector<engine::Ref<PoolObject>> availableObjStack;
  bool fixedSize;
  std::shared_ptr<engine::ObjectTemplate> poolObjectTemplate;
  std::int32_t poolSize;
  std::string poolName;

  // Makes initialCount instances (none below 1), each waiting. A null template gives a pool
  // that has nothing to make: it answers none and logs why.
  Pool(std::string name, std::shared_ptr<engine::ObjectTemplate> objectTemplate, std::int32_t initialCount,
       bool fixed);

  // An active instance taken from the stack or newly made, or null when a fixed pool is
  // exhausted (with a warning) or an instance cannot be made.
  engine::SceneObject* NextAvailableObject();
  // Puts the instance back: refused with an error when it belongs to another pool, ignored
  // when it is already waiting.
  void ReturnObjectToPool(PoolObject& po);

 private:
  PoolObject* NewObjectInstance();
  void AddObjectToPool(PoolObject& po);
};
