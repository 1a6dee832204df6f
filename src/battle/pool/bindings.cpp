/*
 * Binds the pool classes to Lua and registers the pool components with the engine's type registry.
 * RegisterBattlePoolBindings is the entry point: it pulls in the utility bindings, describes
 * PoolInfo and EzPool, then hands over to RegisterComponents. Lambdas supply defaults for absent
 * arguments and select one of several native overloads.
 */
#include "battle/pool/bindings.h"

#include <memory>
#include <optional>
#include <string>

#include "battle/base/util_bindings.h"
#include "battle/pool/auto_despawn.h"
#include "battle/pool/auto_hidden.h"
#include "battle/pool/effect_spawn.h"
#include "battle/pool/ez_pool.h"
#include "battle/pool/pool_info.h"
#include "battle/pool/pool_object.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;
using engine::SceneObject;
using engine::Vector3;

namespace {

void RegisterComponents(lua::Registry& registry) {
  // This registration is separate from the Lua classes below; a new component needs both to be
  // creatable by name and usable from scripts.
  engine::TypeRegistry::Register<PoolObject>();
  engine::TypeRegistry::Register<AutoDespawn>();
  engine::TypeRegistry::Register<AutoHidden>();
  engine::TypeRegistry::Register<EffectSpawn>();

  registry.Class<PoolObject>("PoolObject")
      .Base<engine::Component>()
      .Field("poolName", &PoolObject::poolName)
      .Field("isPooled", &PoolObject::isPooled);

  registry.Class<AutoDespawn>("AutoDespawn")
      .Base<engine::Component>()
      .Field("time", &AutoDespawn::time)
      .Field("poolObject", &AutoDespawn::poolObject)
      .Method("DespawnSelf", &AutoDespawn::DespawnSelf);

  registry.Class<AutoHidden>("AutoHidden").Base<engine::Component>().Field("time", &AutoHidden::time);

  registry.Enum<EffectSpawn::SpawanType>("EffectSpawn.SpawanType")
      .Value("None", EffectSpawn::SpawanType::None)
      .Value("Follow", EffectSpawn::SpawanType::Follow)
      .Value("Rotate", EffectSpawn::SpawanType::Rotate);
  registry.Class<EffectSpawn>("EffectSpawn")
      .Base<engine::Component>()
      .Field("rotateRoot", &EffectSpawn::rotateRoot)
      .Method("Spawn", [](EffectSpawn& spawner, const std::string& effectName,
                          std::optional<EffectSpawn::SpawanType> type) {
        // An absent type means None. The lambda also drops the native result, so scripts do not
        // receive the spawned object.
        spawner.Spawn(effectName, type.value_or(EffectSpawn::SpawanType::None));
      })
      .Method("SpawnFollow", &EffectSpawn::SpawnFollow)
      .Method("SpawnRotate", &EffectSpawn::SpawnRotate);
}

}  // namespace

void RegisterBattlePoolBindings(lua::Registry& registry) {
  // The template types (Engine.ObjectTemplate and its loads) come with the battle utilities.
  registry.Use("battle/util", RegisterBattleUtilBindings);
  // Scripts may build an empty info and fill in its fields, or pass all four values at once. The
  // field is `template` to scripts but template_ here, because the word is reserved in C++.
  registry.Class<PoolInfo>("PoolInfo")
      .Constructor<>()
      .Constructor([](std::string poolName, std::shared_ptr<engine::ObjectTemplate> objectTemplate,
                      std::int32_t poolSize, bool fixedSize) {
        return std::make_shared<PoolInfo>(std::move(poolName), std::move(objectTemplate), poolSize, fixedSize);
      })
      .Field("poolName", &PoolInfo::poolName)
      .Field("template", &PoolInfo::template_)
      .Field("poolSize", &PoolInfo::poolSize)
      .Field("fixedSize", &PoolInfo::fixedSize);

  // Constructing an EzPool from a script goes through Create and so replaces the current instance.
  // `instance` is read through a lambda on each access and therefore follows that replacement.
  registry.Class<EzPool>("EzPool")
      .Constructor([] { return EzPool::Create(); })
      .StaticProperty("instance", [] { return EzPool::instance; })
      .ReadOnly("poolInfos", &EzPool::poolInfos)
      .Static("AddPool", &EzPool::AddPool)
      .Method("AddPoolInfo", &EzPool::AddPoolInfo)
      .Method("GetObjectFromPool", &EzPool::GetObjectFromPool)
      .Method("ReturnObjectToPool", &EzPool::ReturnObjectToPool)
      .Static("Spawn", [](const std::string& poolName, SceneObject* parent, std::optional<Vector3> position) {
        // An absent position means the world origin, here and in TrySpawn; a null parent leaves
        // the object unparented.
        return EzPool::Spawn(poolName, parent, position.value_or(Vector3::Zero()));
      })
      .Static("TrySpawn", [](const std::string& poolName, SceneObject* parent, std::optional<Vector3> position) {
        return EzPool::TrySpawn(poolName, parent, position.value_or(Vector3::Zero()));
      })
      .Static("TryPlaySound", &EzPool::TryPlaySound)
      .Static("Despawn", [](SceneObject* go, SceneObject* parent) { EzPool::Despawn(go, parent); });

  // Scripts get the component classes from the same call, so callers need no second registration
  // step.
  RegisterComponents(registry);
}
