// Localisation as scripts see it.
#include "locale/bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "locale_fixture.h"
#include "lua_chunk.h"
#include "platform/lua/binding.h"

namespace {

// Each test runs its chunk in a Lua VM of its own, on top of the language bundle and resets of
// LocaleTest. The bindings go into the global registry before the Vm is constructed, and the
// results come back as one string, so a single comparison covers a whole script.
class LocaleBindingsTest : public localetest::LocaleTest {
 protected:
  void SetUp() override {
    LocaleTest::SetUp();
    engine::lua::Registry::Global().Use("locale", Halvern::RegisterLocaleBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
  }
  void TearDown() override {
    // The Vm goes first, while Localization, the package loader and the app still hold this test's
    // state; the base class resets those afterwards.
    vm_.reset();
    LocaleTest::TearDown();
  }

  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }

  std::unique_ptr<engine::lua::Vm> vm_;
};

// Before a language is loaded Get gives nil and Ready is false, hence "nil/false". Device language
// 15 is among the supported ones, so assigning the preferred language loads German and raises the
// event once. The listener is removed before Reload, which is why changes stays at 1. TryGet
// returns a flag and the text, and "pair" is missing because the German texts lack it.
TEST_F(LocaleBindingsTest, ScriptsChooseLoadAndLookUp) {
  EXPECT_EQ(Run(R"(
    local L = Halvern.Localization
    local before = tostring(L.Get("greet", 12)) .. "/" .. tostring(L.Ready)
    local changes = 0
    local function count() changes = changes + 1 end
    L.OnLanguageChanged:Add(count)
    L.AddSupportedLanguage(15)
    L.AddSupportedLanguage(10)
    Engine.App.DeviceLanguage = 15
    L.Language = L.PrefferedLanguage()
    local found, text = L.TryGet("greet")
    local missing = L.TryGet("pair")
    L.OnLanguageChanged:Remove(count)
    L.Reload()
    return before .. " " .. L.Language .. " " .. tostring(found) .. " " .. text .. " " .. tostring(missing) .. " " ..
           L.Get("greet", 12) .. " " .. L.Get("plain") .. " " .. tostring(L.Get("nope")) .. " " .. changes .. " " ..
           Halvern.LocaleCode.GetCode(40) .. " " .. L.LocalizeFile(10)
  )"),
            "nil/false 15 true Hallo {0} false Hallo 12 Guten Tag nil 1 zh-hans Locales/en.json");
}

// Writing Key keeps the arguments already set, and writing Args refreshes the label without a new
// key: "greet" with 12, then "[nope]" for the unknown key, then "greet" with 7. The arguments read
// back as a Lua table, so the first is at index 1.
TEST_F(LocaleBindingsTest, ScriptsDriveALocalizeComponent) {
  EXPECT_EQ(Run(R"(
    local object = Engine.SceneObject("Title")
    local label = object:AddComponent(Engine.Text)
    local localize = object:AddComponent(Halvern.Localize)
    Halvern.Localization.Language = 10
    localize:Format("greet", {"12"})
    local first = label.text
    localize.Key = "nope"
    local second = label.text
    localize.Key = "greet"
    localize.Args = {"7"}
    return first .. " " .. second .. " " .. label.text .. " " .. localize.Key .. " " .. localize.Args[1]
  )"),
            "Hi 12 [nope] Hi 7 greet 7");
}

// A table gives the key first and its arguments after it, while the arguments watcher accepts a
// bare number: 9 becomes "Hi 9". No frame runs after the picture key is set, so no picture has
// been loaded and ShouldRelease is still false.
TEST_F(LocaleBindingsTest, ScriptsReachTheLocalizedPictureAndTheWatchers) {
  EXPECT_EQ(Run(R"(
    Halvern.Localization.Language = 10
    local object = Engine.SceneObject("Title")
    local label = object:AddComponent(Engine.Text)
    local localize = object:AddComponent(Halvern.Localize)
    local keys = object:AddComponent(Halvern.LocalizeWatcher)
    local args = object:AddComponent(Halvern.LocalizeArgsWatcher)
    keys.Target = localize
    args.Target = localize
    keys:OnModelChanged({"greet", "3"})
    local first = label.text
    args:OnModelChanged(9)
    local picture = Engine.SceneObject("Flag")
    picture:AddComponent(Engine.Image)
    local image = picture:AddComponent(Halvern.LocalizeImage)
    image.Key = "flag"
    return first .. " " .. label.text .. " " .. image.Key .. " " .. tostring(image.ShouldRelease)
  )"),
            "Hi 3 Hi 9 flag false");
}

}  // namespace
