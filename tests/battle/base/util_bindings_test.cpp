// The script-facing helpers of TDBattle.Util.
#include "battle/base/util_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/dictionary.h"
#include "core/event.h"
#include "core/list.h"
#include "lua_chunk.h"
#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/binding.h"

namespace {

namespace lua = engine::lua;

// Gives the scripts one event with a handler argument, one without, and a plain method, so lookups
// by name can be tried on each.
struct Hub {
  core::Event<int> OnHit;
  core::Event<> OnIdle;
  int Fire(int value) {
    OnHit.Raise(value);
    // The count is taken after raising, so scripts can read from the result how many handlers are
    // still attached.
    return static_cast<int>(OnHit.Count());
  }
};

// An empty component whose registered type name lets scripts ask for it by string.
class Probe : public engine::Component {
  ENGINE_OBJECT_TYPE(Probe, engine::Component, "BattleUtilTest.Probe")
};

void RegisterTestTypes(lua::Registry& registry) {
  registry.Class<Hub>("BattleUtilTest.Hub")
      .Constructor<>()
      .Event("OnHit", &Hub::OnHit)
      .Event("OnIdle", &Hub::OnIdle)
      .Method("Fire", &Hub::Fire);
  // Naming the base lets scripts pass a Probe where an engine component is expected.
  registry.Class<Probe>("BattleUtilTest.Probe").Base<engine::Component>();
}

class UtilBindingsTest : public ::testing::Test {
 protected:
  // Both binding sets are handed to the global registry before the machine is created. The
  // repeated call for each test passes the same names and functions.
  static std::unique_ptr<lua::Vm> MakeVm() {
    lua::Registry::Global().Use("battle/util", RegisterBattleUtilBindings);
    lua::Registry::Global().Use("battle/util test", RegisterTestTypes);
    return std::make_unique<lua::Vm>();
  }
  // The assets go first, then the script machine with whatever it still refers to, and only then
  // is the engine state reset.
  void TearDown() override {
    engine::AssetStore::Reset();
    vm_.reset();
    engine::App::Reset();
  }

  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }
  std::string ErrorOf(const std::string& code) { return testsupport::ChunkError(*vm_, code); }

  // The initialiser runs for each fixture object, so every test starts with a new machine and its
  // globals do not leak into the next test.
  std::unique_ptr<lua::Vm> vm_ = MakeVm();
};

TEST_F(UtilBindingsTest, RemoveEventAndGetObjectEventListByName) {
  // Firing 1 with both handlers attached adds 1 + 100 = 101 to hits. After RemoveEvent the second
  // call reaches no handler, so hits stays at 101 and Fire returns 0. An event without handlers, a
  // method name and a cleared event all give nil rather than an empty list.
  EXPECT_EQ(Run(R"(
    local Util = TDBattle.Util
    local hub = BattleUtilTest.Hub()
    local hits = 0
    local first = function(v) hits = hits + v end
    local second = function(v) hits = hits + 100 * v end
    hub.OnHit:Add(first)
    hub.OnHit:Add(second)
    local list = Util.GetObjectEventList(hub, "OnHit")
    local described = #list .. tostring(list[1] == first) .. tostring(list[2] == second)
    local idle = Util.GetObjectEventList(hub, "OnIdle")    -- no handler
    local missing = Util.GetObjectEventList(hub, "Fire")   -- a method, not an event
    Util.RemoveEvent(hub, "Nothing")                       -- no such event: nothing happens
    hub:Fire(1)
    Util.RemoveEvent(hub, "OnHit")
    local left = hub:Fire(1)
    return described .. " " .. tostring(idle) .. " " .. tostring(missing) .. " " .. hits .. " " .. left ..
           " " .. tostring(Util.GetObjectEventList(hub, "OnHit"))
  )"),
            "2truetrue nil nil 101 0 nil");
  // A plain script table is refused with an error, unlike an unknown event name on a native
  // object, which is ignored.
  EXPECT_NE(ErrorOf("TDBattle.Util.RemoveEvent({}, 'OnHit')").find("native object expected"), std::string::npos);
}

TEST_F(UtilBindingsTest, TrimExcessOnNativeLists) {
  core::List<int> numbers{1, 2, 3, 4, 5};
  // The list is shared with the script, not copied, so the trim done there shows in the C++
  // variable below.
  vm_->Globals().Set("numbers", numbers);
  vm_->Globals().Set("names", core::List<std::string>{"a", "b"});
  // In this machine the name now hides the Lua table library, so scripts run later in this test
  // cannot use it.
  vm_->Globals().Set("table", core::Dictionary<std::string, int>{{"a", 1}});
  // The second argument is how many leading items to keep. Two names with a limit of 5 stay as
  // they are.
  Run("TDBattle.Util.TrimExcess(numbers, 2) TDBattle.Util.TrimExcess(names, 5)");
  EXPECT_EQ(numbers.Items(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Run("return names.Count"), "2");
  EXPECT_NE(ErrorOf("TDBattle.Util.TrimExcess(numbers, -1)").find("reserveCnt"), std::string::npos);
  EXPECT_NE(ErrorOf("TDBattle.Util.TrimExcess(table, 0)").find("native list expected"), std::string::npos);
  // The answers, in order, are for a native list, a native dictionary, a class, an instance of
  // that class and a plain script table. Only the two native collections count.
  EXPECT_EQ(Run("return tostring(TDBattle.Util.IsCollectionType(numbers)) .. tostring(TDBattle.Util.IsCollectionType(table)) .."
                "tostring(TDBattle.Util.IsCollectionType(Engine.Vector3)) .. tostring(TDBattle.Util.IsCollectionType(Engine.Vector3(1, 2, 3))) .."
                "tostring(TDBattle.Util.IsCollectionType({}))"),
            "truetruefalsefalsefalse");
}

TEST_F(UtilBindingsTest, ComponentsAndTemplatesFromScripts) {
  // The build function runs on the root of an instance, so finding a Probe there proves that the
  // template was really built.
  engine::AssetStore::Add("Effects/Spark", std::make_shared<engine::ObjectTemplate>("spark", [](engine::SceneObject& root) {
                            root.AddComponent<Probe>();
                          }),
                          {"effects"});
  // The component type may be given by name or as the class itself, and the second request returns
  // the component already present. The load is still pending until a frame has run, so pending is
  // read before App.Frame and the results after it.
  EXPECT_EQ(Run(R"(
    local Util = TDBattle.Util
    local go = Engine.SceneObject("unit")
    local added = Util.AddMissingComponent(go, "BattleUtilTest.Probe")
    local again = Util.AddMissingComponent(go, BattleUtilTest.Probe)
    local one = Util.LoadTemplateAsync("Effects/Spark")
    local all = Util.LoadTemplatesAsync("effects")
    local pending = tostring(one.IsDone)
    Engine.App.Frame(0.016)
    local instance = one.Result:CreateObject(go)
    return tostring(added == again) .. " " .. pending .. " " .. tostring(one.Succeeded) .. " " .. one.Key .. " " ..
           #all.Results .. " " .. instance.Name .. " " .. tostring(instance:GetComponent("BattleUtilTest.Probe") ~= nil)
  )"),
            "true false true Effects/Spark 1 spark true");
  // A name that matches no registered component type raises an error instead of returning nil.
  EXPECT_NE(ErrorOf("TDBattle.Util.AddMissingComponent(Engine.SceneObject('x'), 'No.Such')").find("component type"),
            std::string::npos);
}

}  // namespace
