// The interface effects driven from real Lua: every type under its name, fields, operations
// and a flight whose completion is a script function.
#include <gtest/gtest.h>

#include <memory>

#include "battle/hud/bindings.h"
#include "hud_fixture.h"
#include "lua_chunk.h"
#include "platform/lua/binding.h"
#include "platform/lua/vm.h"

namespace {

// Exercises the Lua bindings of the interface effects in one long chunk, whose asserts check
// names, fields and operations as a script sees them. SetUp registers the bindings and then
// creates the Vm; the engine objects are made by the script itself. A second, short chunk covers
// an operation that must raise an error.
class HudScriptTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    engine::lua::Registry::Global().Use("battle/hud", RegisterBattleHudBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
  }
  void TearDown() override {
    // The Vm is closed before the engine is reset, so script functions and object references do
    // not outlive what they refer to.
    vm_.reset();
    HudTest::TearDown();
  }
  std::unique_ptr<engine::lua::Vm> vm_;
};

TEST_F(HudScriptTest, ScriptsFlyIconsAndDriveBarsCardsShineAndOutlines) {
  // Item 22 is of kind 5, whose icons come from this pool; without it the flight would have
  // nothing to show and its completion would not run.
  AddIconPool("scroll1");
  // The two icons of item 22 make one completion call, and 150 frames of 0.02 s give them 3 s to
  // land. Item 7 has no icons, so its callback, which raises an error, must stay unused. The bar's
  // 25 of 100 gives a green scale of 0.25. The effect's own list has 3 steps, target, clear and
  // one renderer, while FillRender on a script's list adds just the renderer, 1 step. The text
  // returned at the end is the card's shouldRelease flag.
  EXPECT_EQ(testsupport::ChunkText(*vm_, R"(
    assert(ResFly.ItemId.Gold == 2 and ResFly.ItemId.Gem == 3)
    assert(ResFly.resPool[2][1] == "gold1" and ResFly.resPool[6][1] == "star2")
    assert(ResFly.KindOf(22) == 5)
    local root = Engine.SceneObject("Root")
    local arrived = 0
    ResFly.UIFly(22, 2, 0.5, Engine.Vector3(0, 0, 0), Engine.Vector3(3, 3, 0), root, function() arrived = arrived + 1 end)
    ResFly.UIFly(7, 1, 0.5, Engine.Vector3(0, 0, 0), Engine.Vector3(3, 3, 0), root, function() error("kind 7 flew") end)
    for i = 1, 150 do Engine.App.Frame(0.02) end
    assert(arrived == 1, "one completion, got " .. arrived)
    assert(root.ChildCount == 2)

    local barObject = Engine.SceneObject("Bar")
    local bar = barObject:AddComponent("BloodBar")
    bar.mBloodgreen = Engine.SceneObject("Green", barObject)
    bar.mBloodred = Engine.SceneObject("Red", barObject)
    bar:Init(false)
    bar.HiddenTime = 2
    bar:UpdateBlood(BigInteger(25), BigInteger(100))
    assert(bar.mIsShow and bar.mHiddenTimeLeft == 2 and bar.mBeforeBlood == BigInteger(25))
    assert(bar.mBloodgreen.Transform.LocalScale.x == 0.25)

    local blinkObject = Engine.SceneObject("Blink")
    blinkObject:AddComponent("Engine.Image")
    local blink = blinkObject:AddComponent("SpriteBlink")
    assert(blink.Blink and blink.gossRotation == 150 and blink.glossTime == 19)
    local shine = Engine.Material("Manual")
    blink:SetMaterial(shine)
    assert(shine:GetFloat("_GlossRotation") == 150)

    Engine.ShaderLibrary.Add(Engine.Shader("TD/OutLinePostEffect", 3))
    Engine.ShaderLibrary.Add(Engine.Shader("TD/OutlinePrePass"))
    local eye = Engine.SceneObject("Eye")
    eye:AddComponent("Engine.Camera")
    local highlight = eye:AddComponent("Highlight")
    assert(highlight.renderTexture.Width == 540 and highlight.renderTexture.Height == 960)
    local model = Engine.SceneObject("Model")
    model:AddComponent("Engine.ModelRenderer")
    local h = model:AddComponent("Highlighter")
    highlight:AddHighlighter(h)
    assert(highlight.isDirty and #highlight.highlighters == 1)
    Engine.RenderCamera(eye:GetComponent("Engine.Camera"))
    assert(not highlight.isDirty and highlight.commandBuffer.StepCount == 3)
    local list = Engine.DrawList("mine")
    h:FillRender(list, highlight.outlinePrePassMat)
    assert(list.StepCount == 1)
    highlight:RemoveHighlighter(h)
    assert(#highlight.highlighters == 0)

    local card = Engine.SceneObject("Card"):AddComponent("TowerCardItem")
    card:OnModelChanged("")
    return tostring(card.shouldRelease)
  )"), "false");
  // A nil draw list has to reach the script as an error that says what is needed. It runs in a
  // chunk of its own because an error ends the chunk it occurs in.
  EXPECT_NE(testsupport::ChunkError(*vm_, "Engine.SceneObject('X'):AddComponent('Highlighter'):FillRender(nil, nil)")
                .find("needs a draw list"),
            std::string::npos);
}

}  // namespace
