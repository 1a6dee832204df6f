/*
 * Carries a scripted component from creation to destruction. Creation starts a routine that waits
 * for the script host, fills a view table through Collect and calls the module with it. Callbacks
 * bound by name wait in callbackDict_, and the enable, disable and destroy hooks run them through
 * Invoke. FrameUpdate goes another way: its callback is handed to the update manager's event, and
 * frameUpdate_ keeps the id needed to take it off again.
 */
#include "script/lua_behaviour.h"

#include "app/update_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/binding.h"
#include "script/lua_manager.h"

namespace Halvern {

namespace {

const std::string kEnabled = "Enabled";
const std::string kDisabled = "Disabled";
const std::string kDestroyed = "Destroyed";
const std::string kFrameUpdate = "FrameUpdate";

// Requires the module and calls its value with the view.
constexpr std::string_view kInstanceChunk =
    "local moduleName, view = ...\n"
    "local module = require(moduleName)\n"
    "return module(view)\n";

}  // namespace

void LuaBehaviour::OnCreate() {
  if (!Script.empty() && AutoExecute) StartRoutine(InstanceRoutine());
}

engine::Routine LuaBehaviour::InstanceRoutine() {
  while (true) {
    // Fetched anew on each pass, since the manager can go away during a wait; the routine then
    // ends without an instance.
    LuaManager* manager = LuaManager::Instance();
    if (manager == nullptr) co_return;
    if (manager->Ready) break;
    co_await engine::WaitFrame();
  }
  engine::lua::Vm& vm = LuaManager::Instance()->LuaEnv();
  engine::lua::ScriptTable view = vm.NewTable();
  const engine::lua::ScriptFunction chunk = vm.Load(kInstanceChunk, "chunk");
  // Must come before the call, so the module finds its components already in the view.
  Collect(view);
  scriptInstance_ = chunk.Invoke<engine::lua::ScriptTable>(Script, view);
  view.Reset();
}

void LuaBehaviour::Collect(const engine::lua::ScriptTable& view) {
  for (ComponentBindField& entry : ComponentBindList) {
    engine::Component* component = entry.component.Get();
    if (entry.name.empty() && component != nullptr && component->GetSceneObject() != nullptr) {
      entry.name = component->GetSceneObject()->Name();
    }
    view.Set(entry.name, component);
  }
}

void LuaBehaviour::BindFunction(const std::string& name, std::function<void()> cb) {
  // Also ends a running FrameUpdate subscription; with frameUpdate_ still set,
  // SubscribeFrameUpdate would return early and the old function would keep running.
  RemoveCallback(name);
  callbackDict_.Set(name, std::move(cb));
  if (name == kFrameUpdate && live_) SubscribeFrameUpdate();
}

void LuaBehaviour::RemoveCallback(const std::string& name) {
  if (!callbackDict_.ContainsKey(name)) return;
  if (name == kFrameUpdate) UnsubscribeFrameUpdate();
  callbackDict_.Remove(name);
}

void LuaBehaviour::RemoveAllCallback() {
  UnsubscribeFrameUpdate();
  callbackDict_.Clear();
}

void LuaBehaviour::Invoke(const std::string& name) {
  // A local copy, so a callback can remove or rebind its own name while it runs.
  std::function<void()> callback;
  if (callbackDict_.TryGetValue(name, callback) && callback) callback();
}

void LuaBehaviour::SubscribeFrameUpdate() {
  if (frameUpdate_.has_value()) return;
  std::function<void()>* callback = callbackDict_.Find(kFrameUpdate);
  UpdateManager* updates = UpdateManager::Instance();
  if (callback == nullptr || updates == nullptr) return;
  frameUpdate_ = updates->OnUpdate.Add(*callback);
}

void LuaBehaviour::UnsubscribeFrameUpdate() {
  if (!frameUpdate_.has_value()) return;
  if (UpdateManager* updates = UpdateManager::Instance()) updates->OnUpdate.Remove(*frameUpdate_);
  frameUpdate_.reset();
}

void LuaBehaviour::OnEnabled() {
  // Set before the callback, so a FrameUpdate bound inside Enabled subscribes at once.
  live_ = true;
  Invoke(kEnabled);
  // live_ is read again because the Enabled callback may have disabled the component.
  if (live_ && callbackDict_.ContainsKey(kFrameUpdate)) SubscribeFrameUpdate();
}

void LuaBehaviour::OnDisabled() {
  live_ = false;
  Invoke(kDisabled);
  UnsubscribeFrameUpdate();
}

void LuaBehaviour::OnDestroyed() {
  // Runs first, while the bindings still exist.
  Invoke(kDestroyed);
  RemoveAllCallback();
  scriptInstance_.Reset();
}

}  // namespace Halvern
