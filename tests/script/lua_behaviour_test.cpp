// Script-bound components: the instance routine, the view, and the life-cycle callbacks.
#include <gtest/gtest.h>

#include "app/update_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/scene_file.h"
#include "script/lua_behaviour.h"
#include "script_fixture.h"

namespace scripttest {
namespace {

using Halvern::LuaBehaviour;

// The module records what happens in the global `events`; `self` is the behaviour itself.
constexpr const char* kPanel = R"(
events = {}
local function note(what) events[#events + 1] = what end
return function(view)
  local instance = { view = view }
  view.self:BindFunction('Enabled', function() note('Enabled') end)
  view.self:BindFunction('Disabled', function() note('Disabled') end)
  view.self:BindFunction('Destroyed', function() note('Destroyed') end)
  view.self:BindFunction('FrameUpdate', function() note('Frame') end)
  note('created ' .. view.label.Name)
  return instance
end
)";

class LuaBehaviourTest : public ScriptTest {
 protected:
  LuaBehaviourTest() {
    // The base constructor has already reset the manager, and a reset drops its loaders, so the
    // files are installed here, after it. The broken module loads normally and raises only when
    // its returned function is called to build the view.
    InstallLoader({{"Lua/ui/panel.lua", kPanel}, {"Lua/ui/broken.lua", "return function() error('broken view') end"}});
    updates_ = Halvern::UpdateManager::Instance();
  }
  ~LuaBehaviourTest() override {
    // Destruction is carried out at the end of a frame, so one frame is run while the manager and
    // log of the base fixture are still in place for the callbacks.
    for (auto& object : objects_) engine::Destroy(object);
    engine::App::Frame(0.01f);
  }

  // An object with a behaviour for `script`, bound to itself as "self" and to a child (unnamed
  // entry) named "label", woken up only once configured.
  LuaBehaviour* MakeBehaviour(const std::string& script) {
    engine::SceneObject* object = engine::SceneObject::Create("panel");
    objects_.emplace_back(object);
    // On an active object, AddComponent would wake the behaviour before Script and the bind list
    // below are filled in.
    object->SetActive(false);
    engine::SceneObject* label = engine::SceneObject::Create("label", object);
    auto* behaviour = object->AddComponent<LuaBehaviour>();
    behaviour->Script = script;
    // The entry names become the fields of the view table: the module uses view.self to bind
    // callbacks and view.label to read a name. Tests rely on the label being entry 1.
    behaviour->ComponentBindList = {{behaviour, "Halvern.LuaBehaviour", "self"}, {&label->GetTransform(), "Engine.Transform", ""}};
    object->SetActive(true);
    return behaviour;
  }

  // The events table is created when the panel module loads, so this is meaningful only after that
  // module has run.
  std::vector<std::string> Events() {
    return manager_.LuaEnv().Globals().Get<engine::lua::ScriptTable>("events").ToVector<std::string>();
  }

  Halvern::UpdateManager* updates_ = nullptr;
  std::vector<engine::Ref<engine::SceneObject>> objects_;
};

TEST_F(LuaBehaviourTest, TheInstanceIsCreatedOnceTheScriptsAreReady) {
  LuaBehaviour* behaviour = MakeBehaviour("ui.panel");
  // The fixture's reset left Ready false, so the routine goes on waiting through both frames.
  engine::App::Frame(0.01f);
  engine::App::Frame(0.01f);
  EXPECT_TRUE(behaviour->ScriptInstance().Empty());
  manager_.Ready = true;
  engine::App::Frame(0.01f);
  ASSERT_FALSE(behaviour->ScriptInstance().Empty());
  // The unnamed entry took its object's name, and keeps it.
  EXPECT_EQ(behaviour->ComponentBindList[1].name, "label");
  EXPECT_EQ(Events().front(), "created label");
  // The module bound FrameUpdate on an enabled behaviour, which takes exactly one subscription.
  EXPECT_EQ(updates_->OnUpdate.Count(), 1u);
}

TEST_F(LuaBehaviourTest, LifeCycleCallbacksFollowTheComponent) {
  manager_.Ready = true;
  // Ready already: the routine's first step binds at once in OnCreate, before OnEnabled.
  LuaBehaviour* behaviour = MakeBehaviour("ui.panel");
  engine::App::Frame(0.01f);
  behaviour->SetEnabled(false);
  engine::App::Frame(0.01f);  // no frame callback while disabled
  behaviour->SetEnabled(true);
  engine::App::Frame(0.01f);
  engine::Destroy(behaviour->GetSceneObject());
  engine::App::Frame(0.01f);  // updates run before the end-of-frame destruction
  // Three frames reach the callback: the first, the one after enabling again, and the last, where
  // the object is already marked for destruction. That last frame then adds Disabled before
  // Destroyed.
  EXPECT_EQ(Events(), (std::vector<std::string>{"created label", "Enabled", "Frame", "Disabled", "Enabled", "Frame",
                                                "Frame", "Disabled", "Destroyed"}));
  EXPECT_EQ(updates_->OnUpdate.Count(), 0u);
}

TEST_F(LuaBehaviourTest, TheFrameSubscriptionExistsOnlyWhileEnabledAndBound) {
  // With no script to load, the callbacks are bound from C++ and the subscription can be followed
  // on its own.
  LuaBehaviour* behaviour = MakeBehaviour("");
  int first = 0;
  int second = 0;
  behaviour->BindFunction("FrameUpdate", [&] { ++first; });
  // A second binding under the same name replaces the first, so the count stays 1 and only second
  // goes up.
  behaviour->BindFunction("FrameUpdate", [&] { ++second; });
  EXPECT_EQ(updates_->OnUpdate.Count(), 1u);
  engine::App::Frame(0.01f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  behaviour->SetEnabled(false);
  // Binding while disabled is remembered but does not subscribe; enabling the behaviour does.
  behaviour->BindFunction("FrameUpdate", [&] { ++first; });
  EXPECT_EQ(updates_->OnUpdate.Count(), 0u);
  behaviour->SetEnabled(true);
  EXPECT_EQ(updates_->OnUpdate.Count(), 1u);
  behaviour->RemoveCallback("FrameUpdate");
  // Removing a name that was never bound must be harmless.
  behaviour->RemoveCallback("Nothing");
  EXPECT_EQ(updates_->OnUpdate.Count(), 0u);
  behaviour->BindFunction("FrameUpdate", [&] { ++first; });
  behaviour->RemoveAllCallback();
  EXPECT_EQ(updates_->OnUpdate.Count(), 0u);
}

TEST_F(LuaBehaviourTest, AFailingModuleLeavesNoInstance) {
  manager_.Ready = true;
  LuaBehaviour* broken = MakeBehaviour("ui.broken");
  // The two failures differ: the first module is found but raises when called, while this one is
  // not found on any search path. Each must be reported once on the console.
  LuaBehaviour* missing = MakeBehaviour("ui.missing");
  engine::App::Frame(0.01f);
  EXPECT_TRUE(broken->ScriptInstance().Empty());
  EXPECT_TRUE(missing->ScriptInstance().Empty());
  EXPECT_EQ(console_.Count("broken view"), 1u);
  EXPECT_EQ(console_.Count("module 'ui.missing' not found"), 1u);
  EXPECT_EQ(updates_->OnUpdate.Count(), 0u);
}

TEST_F(LuaBehaviourTest, APanelFromASceneFileGetsItsViewAndInstance) {
  manager_.Ready = true;
  // The behaviour lists itself by its own id, so a reference has to resolve to a component that is
  // still being described. The label entry has no name and takes that of its object, as in
  // MakeBehaviour.
  const auto file = engine::lua::SceneFile::Parse(R"({ "objects": [ { "name": "panel", "children": [ { "id": "label", "name": "label" } ],
      "components": [ { "id": "view", "type": "Halvern.LuaBehaviour", "fields": {
          "Script": "ui.panel",
          "ComponentBindList": [ { "component": { "ref": "view" }, "type": "Halvern.LuaBehaviour", "name": "self" },
                                 { "component": { "ref": "label" }, "type": "Engine.Transform" } ] } } ] } ] })",
                                                  "panel.json");
  const auto roots = file.CreateObjects();
  // Handed to objects_ so that the fixture's destructor destroys it too.
  objects_.emplace_back(roots.front());
  auto* behaviour = roots.front()->GetComponent<LuaBehaviour>();
  ASSERT_NE(behaviour, nullptr);
  // No frame has run yet: with Ready set beforehand, the instance is bound while the objects are
  // created, which is also why no Frame event follows Enabled.
  EXPECT_FALSE(behaviour->ScriptInstance().Empty());
  EXPECT_EQ(behaviour->ComponentBindList[1].name, "label");
  EXPECT_EQ(Events(), (std::vector<std::string>{"created label", "Enabled"}));
}

}  // namespace
}  // namespace scripttest
