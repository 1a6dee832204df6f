// The pools driven from real Lua: registration, spawning, returning and the components.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/base/bindings.h"
#include "battle/pool/bindings.h"
#include "lua_chunk.h"
#include "pool_fixture.h"
#include "platform/lua/binding.h"

namespace {

// Adds a Lua machine on top of the pool fixture.
class PoolScriptTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    // Both binding sets are registered before the machine is created, so that its scripts find the
    // pool types as globals.
    engine::lua::Registry::Global().Use("battle/base", RegisterBattleBaseBindings);
    engine::lua::Registry::Global().Use("battle/pool", RegisterBattlePoolBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
  }
  void TearDown() override {
    // The machine goes first, since it may still hold scene objects and pools that the base
    // TearDown resets.
    vm_.reset();
    PoolTest::TearDown();
  }
  std::unique_ptr<engine::lua::Vm> vm_;
};

TEST_F(PoolScriptTest, ScriptsRegisterSpawnAndReturnPooledObjects) {
  // The script creates its own registry, which replaces the fixture's as EzPool.instance.
  // Component times set on the prototype carry over to the spawned copies. The pool is fixed at
  // two, so both a and b have to be returned, one by Despawn and one by its own component, before
  // the spawner can place two effects under the model. Components are looked up both by name and
  // by type. The chunk returns "nil" because the last request is only starting to load.
  EXPECT_EQ(testsupport::ChunkText(*vm_, R"(
    local pools = EzPool()
    assert(EzPool.instance == pools)
    local proto = Engine.SceneObject("Hit")
    proto:SetActive(false)
    proto:AddComponent("AutoDespawn").time = 0.5
    proto:AddComponent("AutoHidden").time = 9
    local info = PoolInfo("hit", Engine.ObjectTemplate.FromObject(proto), 2, true)
    EzPool.AddPool(info)
    assert(pools.poolInfos.Count == 1 and pools.poolInfos[0].template.Name == "Hit")

    local root = Engine.SceneObject("Root")
    local a = EzPool.Spawn("hit", root, Engine.Vector3(1, 0, 2))
    local b = EzPool.Spawn("hit")
    assert(EzPool.Spawn("hit") == nil, "a fixed pool of two has no third")
    assert(a.Parent == root and a.Transform.Position == Engine.Vector3(1, 0, 2))
    local po = a:GetComponent("PoolObject")
    assert(po.poolName == "hit" and not po.isPooled)
    assert(a:GetComponent("AutoDespawn").time == 0.5)
    EzPool.Despawn(a, root)
    assert(po.isPooled and not a.ActiveFlag)
    b:GetComponent(AutoDespawn):DespawnSelf()
    assert(b:GetComponent(PoolObject).isPooled)

    local model = Engine.SceneObject("Model")
    local spawner = model:AddComponent(EffectSpawn)
    assert(spawner.rotateRoot == nil)
    spawner:Spawn("hit", EffectSpawn.SpawanType.Follow)
    spawner:SpawnRotate("hit")
    assert(model.ChildCount == 2)
    local effect = EzPool.TrySpawn("Effects/NotThere")
    return tostring(effect)
  )"), "nil");
  // Lets the load requested at the end of the script fail, which is when the message is logged.
  engine::App::Frame(0.02f);
  EXPECT_EQ(console_.Count("EzPool could not load the template 'Effects/NotThere'"), 1u);
}

}  // namespace
