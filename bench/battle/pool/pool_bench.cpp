// One spawn and despawn of a pooled effect (a sprite and a child sprite, with argument 1 also a
// timed despawn, whose wait is a routine started at each activation) next to making and
// destroying the same object: built from its template, or cloned from a live copy. Every loop
// runs a frame each 256 iterations, so that the destroyed objects really go.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/pool/auto_despawn.h"
#include "battle/pool/ez_pool.h"
#include "platform/engine/app.h"
#include "platform/engine/clone.h"
#include "platform/engine/console.h"
#include "platform/engine/object_template.h"
#include "platform/engine/sprite_renderer.h"

namespace {

constexpr int kFrameEvery = 256;

std::shared_ptr<engine::ObjectTemplate> EffectTemplate(bool timed) {
  return std::make_shared<engine::ObjectTemplate>("hit", [timed](engine::SceneObject& root) {
    root.AddComponent<engine::SpriteRenderer>()->sprite = "hit";
    if (timed) root.AddComponent<AutoDespawn>()->time = 1000;
    engine::SceneObject::Create("Glow", &root)->AddComponent<engine::SpriteRenderer>()->sprite = "glow";
  });
}

void BM_PoolSpawnDespawn(benchmark::State& state) {
  engine::App::Reset();
  EzPool::Create();
  EzPool::AddPool(std::make_shared<PoolInfo>("hit", EffectTemplate(state.range(0) != 0), 1, false));
  engine::SceneObject* root = engine::SceneObject::Create("PoolRoot");
  int n = 0;
  for (auto _ : state) {
    engine::SceneObject* go = EzPool::Spawn("hit", root, {1, 0, 2});
    EzPool::Despawn(go, root);
    if (++n % kFrameEvery == 0) engine::App::Frame(0);
  }
  EzPool::instance.reset();
  engine::App::Reset();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolSpawnDespawn)->Arg(0)->Arg(1);

void BM_CreateDestroyFromTemplate(benchmark::State& state) {
  engine::App::Reset();
  const auto effect = EffectTemplate(state.range(0) != 0);
  engine::SceneObject* root = engine::SceneObject::Create("Root");
  int n = 0;
  for (auto _ : state) {
    engine::SceneObject* go = effect->CreateObject(root);
    go->GetTransform().SetPosition({1, 0, 2});
    engine::Destroy(go);
    if (++n % kFrameEvery == 0) engine::App::Frame(0);
  }
  engine::App::Reset();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateDestroyFromTemplate)->Arg(0)->Arg(1);

void BM_CloneDestroy(benchmark::State& state) {
  engine::App::Reset();
  engine::SceneObject* root = engine::SceneObject::Create("Root");
  engine::SceneObject* original = EffectTemplate(state.range(0) != 0)->CreateObject(nullptr, false);
  int n = 0;
  for (auto _ : state) {
    engine::SceneObject* go = engine::Clone(*original, root);
    go->SetActive(true);
    go->GetTransform().SetPosition({1, 0, 2});
    engine::Destroy(go);
    if (++n % kFrameEvery == 0) engine::App::Frame(0);
  }
  engine::App::Reset();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CloneDestroy)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
