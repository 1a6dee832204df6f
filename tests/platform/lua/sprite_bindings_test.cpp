// Sprites, tweens and cloning from scripts.
#include <gtest/gtest.h>

#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite_renderer.h"
#include "test_types.h"

namespace bindtest {
namespace {

// Drives sprites and tweens from a script and advances time by hand with App::Frame, so each value
// can be worked out exactly. Script globals such as sprite, fade and seen stay in the VM between
// the Run calls, and the app is reset around the test.
class SpriteBindingsTest : public BindingTest {
 protected:
  SpriteBindingsTest() { engine::App::Reset(); }
  ~SpriteBindingsTest() override { engine::App::Reset(); }
  engine::ConsoleCapture console_;
};

TEST_F(SpriteBindingsTest, ScriptsTintFadeAndCloneSprites) {
  Run(R"(
    tile = Engine.SceneObject('tile')
    sprite = tile:AddComponent('Engine.SpriteRenderer')
    sprite.sprite = 'road'
    sprite.color = Engine.Color(1, 0.5, 0.5)
    done = false
    fade = Engine.Tweens.Fade(sprite, 0, 1):SetEase(Engine.Ease.Linear):OnComplete(function() done = true end)
    seen = {}
    counter = Engine.Tweens.Value(sprite, 0, 10, 0.5, function(v) seen[#seen + 1] = v end)
  )");
  // A quarter of the one-second linear fade from 1 to 0 leaves 0.75. The counter is halfway
  // through its 0.5 seconds, so its latest value is 5.0.
  engine::App::Frame(0.25f);
  EXPECT_EQ(Run("return sprite.Alpha").ToText(), "0.75");
  EXPECT_EQ(Run("return tostring(sprite.color)").ToText(), "RGBA(1, 0.5, 0.5, 0.75)");
  EXPECT_EQ(Run("return #seen .. ' ' .. seen[2]").ToText(), "2 5.0");
  engine::App::Frame(0.75f);
  EXPECT_EQ(Run("return tostring(done) .. ' ' .. sprite.Alpha .. ' ' .. tostring(fade.IsComplete)").ToText(),
            "true 0.0 true");

  // The copy takes over the current state, including the faded alpha, but has a component of its
  // own.
  EXPECT_EQ(Run(R"(
    local copy = Engine.Clone(tile)
    local copied = copy:GetComponent(Engine.SpriteRenderer)
    return copied.sprite .. ' ' .. copied.Alpha .. ' ' .. tostring(copied == sprite)
  )").ToText(), "road 0.0 false");
}

}  // namespace
}  // namespace bindtest
