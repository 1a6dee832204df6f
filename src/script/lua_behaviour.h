// The scene component that gives a piece of interface its script. Once LuaManager.Ready is
// set, the module named by Script is required and called with a view table of the configured
// components; the table it returns is the script instance, which binds life-cycle functions by
// name: "Enabled", "Disabled", "Destroyed" and "FrameUpdate" (every frame, through
// UpdateManager.OnUpdate). The FrameUpdate subscription exists exactly while the component is
// enabled and active (between its OnEnabled and OnDisabled) and a FrameUpdate callback is bound.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/dictionary.h"
#include "core/event.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/lua/script_table.h"

namespace Halvern {

class LuaBehaviour : public engine::Component {
  ENGINE_OBJECT_TYPE(LuaBehaviour, engine::Component, "Halvern.LuaBehaviour")

 public:
  // A component handed to the script under `name` (the scene object's name when empty,
  // written back at the first Collect). `type` is the component type chosen when the view was
  // built; native code does not use it.
  struct ComponentBindField {
    engine::Ref<engine::Component> component;
    std::string type;
    std::string name;
  };

  std::string Script;
  bool AutoExecute = true;
  std::vector<ComponentBindField> ComponentBindList;

  // Sets view[name] = component for every bind entry, in order (equal names: the last wins).
  void Collect(const engine::lua::ScriptTable& view);
  // Binds cb under name, replacing an earlier binding of that name.
  void BindFunction(const std::string& name, std::function<void()> cb);
  void RemoveCallback(const std::string& name);
  void RemoveAllCallback();

  // The instance the module returned (empty until then).
  const engine::lua::ScriptTable& ScriptInstance() const { return scriptInstance_; }

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  engine::Routine InstanceRoutine();
  void Invoke(const std::string& name);
  void SubscribeFrameUpdate();
  void UnsubscribeFrameUpdate();

  engine::lua::ScriptTable scriptInstance_;
  core::Dictionary<std::string, std::function<void()>> callbackDict_;
  std::optional<core::Event<>::Id> frameUpdate_;
  bool live_ = false;  // between OnEnabled and OnDisabled
};

}  // namespace Halvern
