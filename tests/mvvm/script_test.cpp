// Watchers as scripts drive them: OnModelChanged by the value's type, callbacks, the collector,
// views read from a scene file, and script callables that outlive their VM.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lua_chunk.h"
#include "mvvm/bindings.h"
#include "mvvm/control_watchers.h"
#include "platform/lua/binding.h"
#include "platform/lua/scene_file.h"
#include "platform/lua/vm.h"
#include "watcher_fixture.h"

namespace Halvern::MVVM::testing {
namespace {

// Every watcher kind the dispatch test needs, on one panel.
constexpr const char* kPanel = R"({"objects": [
  {"id": "panel", "name": "Panel", "components": [
     {"type": "Halvern.MVVM.ViewWatcherCollector", "fields": {"WatcherBindList": [
        {"watcher": {"ref": "title"}, "type": "TextWatcher", "path": "title"},
        {"watcher": {"ref": "fill"}, "type": "ImageFillWatcher", "path": "hp"},
        {"watcher": {"ref": "count"}, "type": "DropdownWatcher", "path": "choice"},
        {"watcher": {"ref": "options"}, "type": "DropdownOptionsWatcher", "path": "options"},
        {"watcher": {"ref": "ok"}, "type": "ButtonWatcher", "path": "ok"},
        {"watcher": {"ref": "volume"}, "type": "SliderWatcher", "path": "volume"},
        {"watcher": {"ref": "list"}, "type": "ChildGroupWatcher", "path": "items"}]}}],
   "children": [
     {"name": "Title", "components": [{"id": "titleText", "type": "Engine.Text"},
        {"id": "title", "type": "Halvern.MVVM.TextWatcher", "fields": {"Target": {"ref": "titleText"}}}]},
     {"name": "Bar", "components": [{"id": "bar", "type": "Engine.Image"},
        {"id": "fill", "type": "Halvern.MVVM.ImageFillWatcher", "fields": {"Target": {"ref": "bar"}}}]},
     {"name": "Choice", "components": [{"id": "drop", "type": "Engine.Dropdown"},
        {"id": "count", "type": "Halvern.MVVM.DropdownWatcher", "fields": {"Target": {"ref": "drop"}}},
        {"id": "options", "type": "Halvern.MVVM.DropdownOptionsWatcher", "fields": {"Target": {"ref": "drop"}}}]},
     {"name": "Ok", "components": [{"id": "button", "type": "Engine.Button"},
        {"id": "ok", "type": "Halvern.MVVM.ButtonWatcher", "fields": {"Target": {"ref": "button"}}}]},
     {"name": "Volume", "components": [{"id": "slider", "type": "Engine.Slider", "fields": {"maxValue": 10}},
        {"id": "volume", "type": "Halvern.MVVM.SliderWatcher", "fields": {"Target": {"ref": "slider"}}}]},
     {"name": "List", "components": [{"id": "list", "type": "Halvern.MVVM.ChildGroupWatcher"}],
      "children": [{"name": "Row", "components": [{"id": "rowText", "type": "Engine.Text", "fields": {"text": "row"}},
        {"type": "Halvern.MVVM.TextWatcher", "fields": {"Target": {"ref": "rowText"}}}]}]}]}]})";

// Every test starts with a new VM and a new panel. Scripts see the globals `panel`, `collector`
// and `watchers`; the last is a table keyed by each watcher's path, so `watchers.hp` is the
// ImageFillWatcher bound to "hp".
class ScriptWatchersTest : public WatcherTest {
 public:
  void SetUp() override {
    WatcherTest::SetUp();
    engine::lua::Registry::Global().Use("mvvm", RegisterMvvmBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
    // `panel_` is a plain pointer that the fixture does not delete. The panel is the only root
    // object in kPanel, so front() is all there is to keep.
    panel_ = engine::lua::SceneFile::Parse(kPanel, "panel.json").CreateObjects().front();
    vm_->Globals().Set("panel", panel_);
    // The collected list is indexed from 0 up to Count - 1, unlike a Lua table. Keying by Path
    // works because the seven paths in kPanel differ; a repeated path would leave only its last
    // watcher in the table.
    Run("collector = panel:GetComponent(Halvern.MVVM.ViewWatcherCollector) "
        "watchers = {} for i = 0, collector:Collect(false).Count - 1 do local w = collector:Collect(false)[i] watchers[w.Path] = w end");
  }
  // The VM goes before the engine is reset. A test may already have closed it, in which case this
  // reset does nothing.
  void TearDown() override {
    vm_.reset();
    WatcherTest::TearDown();
  }

  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }
  // Counterpart of Run for chunks that are expected to fail: it gives the error text for the test
  // to search.
  std::string Error(const std::string& code) { return testsupport::ChunkError(*vm_, code); }

 protected:
  std::unique_ptr<engine::lua::Vm> vm_;
  engine::SceneObject* panel_ = nullptr;
};

TEST_F(ScriptWatchersTest, TheValueTypePicksTheForm) {
  // The first fill amount is saved before the second call overwrites it. It prints as "1.0", which
  // shows that the integer 1 arrived as a float. Of the four options the number 3 is skipped,
  // leaving a, b, c, so the count is 3 and the third is "c". The choice 2.0 prints as "2" because
  // it was stored as an integer.
  EXPECT_EQ(Run(R"(
    watchers.title:OnModelChanged("Hello")
    watchers.hp:OnModelChanged(1)        -- an integer where only a float is taken
    local hp1 = panel:Find("Bar"):GetComponent(Engine.Image).fillAmount
    watchers.hp:OnModelChanged(0.25)
    watchers.options:OnModelChanged({"a", "b", 3, "c"})
    watchers.choice:OnModelChanged(2.0)  -- an integral float where an integer is taken
    local drop = panel:Find("Choice"):GetComponent(Engine.Dropdown)
    local text = panel:Find("Title"):GetComponent(Engine.Text).text
    return table.concat({text, hp1, panel:Find("Bar"):GetComponent(Engine.Image).fillAmount,
                         #drop.options, drop.options[3], drop.value}, " ")
  )"),
            "Hello 1.0 0.25 3 c 2");
  // nil empties the options. The chunk above left three in the same dropdown, so a result of 0
  // means they were removed.
  EXPECT_EQ(Run("watchers.options:OnModelChanged(nil) return #panel:Find('Choice'):GetComponent(Engine.Dropdown).options"), "0");
}

TEST_F(ScriptWatchersTest, AValueOfAnotherTypeIsAnErrorNamingWatcherAndType) {
  struct Case {
    const char* code;
    const char* message;
  };
  // 1.5 is refused because it has no integer form, while 2.0 is accepted in the test above. 1 <<
  // 40 is 1099511627776, an integer to Lua but too large for 32 bits, so it fails with the range
  // message and not the type message.
  const Case cases[] = {
      {"watchers.title:OnModelChanged(true)", "Halvern.MVVM.TextWatcher.OnModelChanged does not take a value of type boolean"},
      {"watchers.hp:OnModelChanged('full')", "Halvern.MVVM.ImageFillWatcher.OnModelChanged does not take a value of type string"},
      {"watchers.choice:OnModelChanged(1.5)", "Halvern.MVVM.DropdownWatcher.OnModelChanged does not take a value of type float"},
      {"watchers.ok:OnModelChanged(1)", "Halvern.MVVM.ButtonWatcher.OnModelChanged does not take a value of type integer"},
      {"watchers.title:OnModelChanged(Engine.Vector2(1, 2))", "does not take a value of type Engine.Vector2"},
      {"watchers.choice:OnModelChanged(1 << 40)", "out of the 32-bit integer range"},
  };
  // A substring search leaves room for whatever the error carries around the message, such as the
  // chunk's position.
  for (const Case& c : cases) EXPECT_NE(Error(c.code).find(c.message), std::string::npos) << c.code;
}

TEST_F(ScriptWatchersTest, UserInputReachesTheScriptsCallbacks) {
  // The click and the drag to 3 come before the callbacks are set, so they are never recorded.
  // OnModelChanged(7) moves the slider silently. The drag to 12 stops at the slider's maxValue of
  // 10 and is reported as the float 10.0. The digits "120" are three NotifyType values joined
  // without a separator: volume 1, ok 2, title 0.
  EXPECT_EQ(Run(R"(
    local seen = {}
    local button = panel:Find("Ok"):GetComponent(Engine.Button)
    local slider = panel:Find("Volume"):GetComponent(Engine.Slider)
    button:Click()                  -- no Callback yet: dropped
    slider:Drag(3)
    watchers.ok.Callback = function() seen[#seen + 1] = "click" end
    watchers.volume.OnViewChanged = function(v) seen[#seen + 1] = "volume " .. v end
    watchers.volume:OnModelChanged(7)  -- from the model: no report
    button:Click()
    slider:Drag(12)
    return table.concat(seen, ", ") .. " | " .. watchers.volume.NotifyType .. watchers.ok.NotifyType .. watchers.title.NotifyType
  )"),
            "click, volume 10.0 | 120");
}

TEST_F(ScriptWatchersTest, CollectFromScriptsKeepsOrRebuildsTheList) {
  // Equality here is identity: two calls with false give the same list object, and a call with
  // true gives a different one. The new list again holds the seven bindings of kPanel, and index
  // 6, counted from 0, is the last of them, "items".
  EXPECT_EQ(Run(R"(
    local a, b = collector:Collect(false), collector:Collect(false)
    local c = collector:Collect(true)
    return tostring(a == b) .. " " .. tostring(a == c) .. " " .. c.Count .. " " .. c[6].Path
  )"),
            "true false 7 items");
}

TEST_F(ScriptWatchersTest, ChildGroupCopiesTheTemplateWithItsFields) {
  // ChildCount is exactly 3, so the Row template does not add a fourth child. The last comparison
  // checks that a copy's Target points at the Text in that same copy and not at the template's,
  // which is what the "rowText" reference has to become when a row is copied.
  EXPECT_EQ(Run(R"(
    watchers.items:OnModelChanged(3)
    local list = panel:Find("List")
    local second = list:GetChild(2)
    return list.ChildCount .. " " .. second:GetComponent(Engine.Text).text .. " " ..
           tostring(second:GetComponent(Halvern.MVVM.TextWatcher).Target == second:GetComponent(Engine.Text))
  )"),
            "3 row true");
}

TEST_F(ScriptWatchersTest, CallbacksOfAClosedVmAreLoggedNoOps) {
  Run("watchers.ok.Callback = function() clicked = true end");
  // The button belongs to the scene and not to the VM, so this pointer stays usable after the
  // reset below.
  auto* button = panel_->Find("Ok")->GetComponent<engine::Button>();
  vm_.reset();
  button->Click();  // through a handle of the closed VM: a warning, no call
  // Exactly one warning is expected, from the single click.
  EXPECT_EQ(console_.Count("after its VM was reset; ignored"), 1u);
}

}  // namespace
}  // namespace Halvern::MVVM::testing
