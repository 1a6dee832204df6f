// The cost of the view binding's hot paths, each next to its baseline in the same run:
//  - TextWatcher.OnModelChanged(string) from Lua, 10,000 calls per iteration (one frame's
//    worth), against the binding layer's plain field write of the same string into the same
//    text control (`text.text = s`): the dispatch by value type is the difference;
//  - ChildGroupWatcher switching between 500 and 0 children, reusing them (deactivated) or
//    destroying and copying them again, against activating the same 500 objects directly and
//    copying/destroying them directly.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "mvvm/bindings.h"
#include "mvvm/graphic_watchers.h"
#include "mvvm/object_watchers.h"
#include "platform/engine/app.h"
#include "platform/engine/object_clone.h"
#include "platform/lua/binding.h"
#include "platform/lua/scene_file.h"
#include "platform/lua/vm.h"

namespace {

constexpr int kCalls = 10000;
constexpr int kChildren = 500;

void RunLua(benchmark::State& state, const char* setup) {
  engine::App::Reset();
  engine::lua::Registry::Global().Use("mvvm", Halvern::RegisterMvvmBindings);
  engine::lua::Vm vm;
  auto* object = engine::SceneObject::Create("Label");
  auto* text = object->AddComponent<engine::Text>();
  object->AddComponent<Halvern::MVVM::TextWatcher>()->Target = text;
  vm.Globals().Set("label", object);
  auto loop = vm.DoString(setup).at(0).As<engine::lua::ScriptFunction>();
  for (auto _ : state) loop.Call(kCalls);
  if (text->text != "Gold 12345") state.SkipWithError("the text was not set");
  state.SetItemsProcessed(state.iterations() * kCalls);
  engine::App::Reset();
}

void BM_TextWatcherOnModelChanged(benchmark::State& state) {
  RunLua(state, R"(
    local w, s = label:GetComponent(Halvern.MVVM.TextWatcher), "Gold 12345"
    return function(n) for i = 1, n do w:OnModelChanged(s) end end)");
}

void BM_TextFieldWrite_Baseline(benchmark::State& state) {
  RunLua(state, R"(
    local t, s = label:GetComponent(Engine.Text), "Gold 12345"
    return function(n) for i = 1, n do t.text = s end end)");
}

// A list whose rows are built from a scene description, as views are.
engine::SceneObject* MakeList(bool destroyUnused) {
  engine::lua::Registry::Global().Use("mvvm", Halvern::RegisterMvvmBindings);
  const std::string file = std::string(R"({"objects": [{"name": "List", "components": [
      {"type": "Halvern.MVVM.ChildGroupWatcher", "fields": {"DestroyUnusedChild": )") +
                           (destroyUnused ? "true" : "false") + R"(}}],
      "children": [{"name": "Row", "components": [{"type": "Engine.Text", "fields": {"text": "row"}},
                                                   {"type": "Engine.Image"}]}]}]})";
  return engine::lua::SceneFile::Parse(file, "list.json").CreateObjects().front();
}

void ChildGroup(benchmark::State& state, bool destroyUnused) {
  engine::App::Reset();
  auto* group = MakeList(destroyUnused)->GetComponent<Halvern::MVVM::ChildGroupWatcher>();
  for (auto _ : state) {
    group->OnModelChanged(kChildren);
    group->OnModelChanged(0);
    engine::App::Frame(0.0f);  // destruction happens at the end of the frame
  }
  if (group->GetSceneObject()->ChildCount() != (destroyUnused ? 1u : static_cast<std::size_t>(kChildren))) {
    state.SkipWithError("unexpected child count");
  }
  state.SetItemsProcessed(state.iterations() * kChildren);
  engine::App::Reset();
}

void BM_ChildGroupReuse(benchmark::State& state) { ChildGroup(state, false); }
void BM_ChildGroupDestroy(benchmark::State& state) { ChildGroup(state, true); }

void BM_SetActive_Baseline(benchmark::State& state) {
  engine::App::Reset();
  engine::SceneObject* list = MakeList(false);
  for (int i = 1; i < kChildren; ++i) engine::CloneObject(*list->GetChild(0), list);
  for (auto _ : state) {
    for (std::size_t i = 0; i < list->ChildCount(); ++i) list->GetChild(i)->SetActive(true);
    for (std::size_t i = list->ChildCount(); i-- > 0;) list->GetChild(i)->SetActive(false);
    engine::App::Frame(0.0f);
  }
  state.SetItemsProcessed(state.iterations() * kChildren);
  engine::App::Reset();
}

void BM_CloneDestroy_Baseline(benchmark::State& state) {
  engine::App::Reset();
  engine::SceneObject* list = MakeList(true);
  const engine::SceneObject& row = *list->GetChild(0);
  for (auto _ : state) {
    for (int i = 1; i < kChildren; ++i) engine::CloneObject(row, list);
    while (list->ChildCount() > 1) {
      engine::SceneObject* last = list->GetChild(list->ChildCount() - 1);
      last->GetTransform().SetParent(nullptr, false);
      engine::Destroy(last);
    }
    engine::App::Frame(0.0f);
  }
  state.SetItemsProcessed(state.iterations() * kChildren);
  engine::App::Reset();
}

BENCHMARK(BM_TextWatcherOnModelChanged);
BENCHMARK(BM_TextFieldWrite_Baseline);
BENCHMARK(BM_ChildGroupReuse);
BENCHMARK(BM_SetActive_Baseline);
BENCHMARK(BM_ChildGroupDestroy);
BENCHMARK(BM_CloneDestroy_Baseline);

}  // namespace

BENCHMARK_MAIN();
