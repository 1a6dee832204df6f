/*
 * Hands out and takes back reusable scene objects, using a vector of references as the stack. The
 * constructor and NextAvailableObject both get instances from NewObjectInstance, which stamps them
 * with the pool's name; AddObjectToPool then puts an instance on the stack. The isPooled mark has
 * to agree with the stack, because taking and returning both test it.
 */
#include "battle/pool/pool.h"

#include <exception>
#include <utility>

#include "core/format.h"
#include "platform/engine/console.h"

using engine::ConsoleType;
using engine::ConsoleWrite;

Pool::Pool(std::string name, std::shared_ptr<engine::ObjectTemplate> objectTemplate, std::int32_t initialCount,
           bool fixed)
    : fixedSize(fixed), poolObjectTemplate(std::move(objectTemplate)), poolSize(initialCount), poolName(std::move(name)) {
  // A negative count must stop here: cast to std::size_t, -1 would become a huge number and
  // reserve would throw.
  if (initialCount < 1) return;
  availableObjStack.reserve(static_cast<std::size_t>(initialCount));
  for (std::int32_t i = 0; i < initialCount; ++i) {
    PoolObject* po = NewObjectInstance();
    if (po == nullptr) break;
    AddObjectToPool(*po);
  }
}

engine::SceneObject* Pool::NextAvailableObject() {
  PoolObject* po = nullptr;
  while (po == nullptr && !availableObjStack.empty()) {
    po = availableObjStack.back().Get();
    // Popped before the check, so a rejected entry does not come up again: with A, B, C stacked
    // and C destroyed, C is dropped, B goes out and A stays.
    availableObjStack.pop_back();
    // Destroyed while waiting, or taken out by hand and returned to no pool.
    if (po != nullptr && (po->IsDestroyRequested() || !po->isPooled)) po = nullptr;
  }
  if (po == nullptr) {
    if (fixedSize) {
      ConsoleWrite(ConsoleType::Warning, "No object available & cannot grow pool: " + poolName);
      return nullptr;
    }
    po = NewObjectInstance();
    if (po == nullptr) return nullptr;
    ++poolSize;
  }
  po->isPooled = false;
  engine::SceneObject* object = po->GetSceneObject();
  object->SetActive(true);
  return object;
}

void Pool::ReturnObjectToPool(PoolObject& po) {
  if (poolName != po.poolName) {
    ConsoleWrite(ConsoleType::Error,
                 core::FormatArgs("Trying to add object to incorrect pool {0} {1}", po.poolName, poolName));
    return;
  }
  // Pushing a waiting instance a second time would later hand the same object to two callers.
  if (po.isPooled) return;
  AddObjectToPool(po);
}

PoolObject* Pool::NewObjectInstance() {
  if (!poolObjectTemplate) {
    ConsoleWrite(ConsoleType::Error, "Pool " + poolName + " has no template to make objects from");
    return nullptr;
  }
  engine::SceneObject* object = nullptr;
  try {
    // Made inactive: a new instance wakes only when it is handed out.
    object = poolObjectTemplate->CreateObject(nullptr, false);
  } catch (const std::exception& e) {
    ConsoleWrite(ConsoleType::Error, "Pool " + poolName + " could not make an object: " + e.what());
    return nullptr;
  }
  auto* po = object->GetComponent<PoolObject>();
  if (po == nullptr) po = object->AddComponent<PoolObject>();
  // ReturnObjectToPool compares this name with the pool's own, so an instance without it would be
  // refused on its way back.
  po->poolName = poolName;
  return po;
}

void Pool::AddObjectToPool(PoolObject& po) {
  po.GetSceneObject()->SetActive(false);
  availableObjStack.emplace_back(&po);
  po.isPooled = true;
}
