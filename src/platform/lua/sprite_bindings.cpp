/*
 * Describes sprite and tween types to the script registry, one chained builder per type. Color is
 * bound as a value with constructors and operators, SpriteRenderer and Tween as classes, Ease as
 * named integers. Scripts get a tween from Engine.Tweens and then configure it through the chained
 * setters. Lambdas stand in where a call needs adapting, such as returning the tween or filling in
 * a default.
 */
#include "platform/lua/sprite_bindings.h"

#include <functional>
#include <optional>
#include <string>

#include "core/text.h"
#include "platform/engine/clone.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/tween.h"
#include "platform/lua/binding.h"

namespace engine::lua {

void RegisterSpriteBindings(Registry& registry) {
  auto color = registry.Value<Color>("Engine.Color");
  // Without __eq, Lua would compare two separately created colors by identity and find them
  // different even with equal channels.
  color.Constructor<>()
      .Constructor<float, float, float>()
      .Constructor<float, float, float, float>()
      .Field("r", &Color::r)
      .Field("g", &Color::g)
      .Field("b", &Color::b)
      .Field("a", &Color::a)
      .Method("WithAlpha", &Color::WithAlpha)
      .Static("Lerp", &Color::Lerp)
      .StaticProperty("white", &Color::White)
      .StaticProperty("black", &Color::Black)
      .StaticProperty("clear", &Color::Clear)
      .MetaMethod("__eq", [](Color a, Color b) { return a == b; });
  color.Binding().toText = [](const void* value) {
    const auto& c = *static_cast<const Color*>(value);
    return "RGBA(" + core::ToText(c.r) + ", " + core::ToText(c.g) + ", " + core::ToText(c.b) + ", " +
           core::ToText(c.a) + ")";
  };

  TypeRegistry::Register<SpriteRenderer>();
  // The three fields are bound straight to the data members, while Alpha goes through its getter
  // and setter.
  registry.Class<SpriteRenderer>("Engine.SpriteRenderer")
      .Base<Component>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Property("Alpha", &SpriteRenderer::Alpha, &SpriteRenderer::SetAlpha);

  // The names are a convenience for scripts: the enum conversion takes any integer in the range of
  // the underlying type, so SetEase can also receive a number that is not listed here.
  registry.Enum<Ease>("Engine.Ease")
      .Value("Linear", Ease::Linear)
      .Value("InQuad", Ease::InQuad)
      .Value("OutQuad", Ease::OutQuad)
      .Value("InOutQuad", Ease::InOutQuad)
      .Value("InSine", Ease::InSine)
      .Value("OutSine", Ease::OutSine)
      .Value("InOutSine", Ease::InOutSine)
      .Value("InExpo", Ease::InExpo);

  // The setters return the tween itself, so that scripts chain them as native code does.
  registry.Class<Tween>("Engine.Tween")
      .Method("SetEase", [](std::shared_ptr<Tween> tween, Ease ease) { tween->SetEase(ease); return tween; })
      .Method("SetDelay", [](std::shared_ptr<Tween> tween, float seconds) { tween->SetDelay(seconds); return tween; })
      .Method("SetIgnoreTimeScale",
              [](std::shared_ptr<Tween> tween, bool ignore) { tween->SetIgnoreTimeScale(ignore); return tween; })
      .Method("OnComplete", [](std::shared_ptr<Tween> tween, std::function<void()> callback) {
        // The callback arrived by value, so it can be moved on without touching anything the
        // caller holds.
        tween->OnComplete(std::move(callback));
        // Returning the same shared_ptr hands the script another owner of this tween, not a new
        // tween.
        return tween;
      })
      .Method("Kill", [](Tween& tween, std::optional<bool> complete) { tween.Kill(complete.value_or(false)); })
      .Property("IsPlaying", &Tween::IsPlaying)
      .Property("IsComplete", &Tween::IsComplete)
      .Property("Duration", &Tween::Duration)
      .Property("Elapsed", &Tween::Elapsed);

  registry.Class<Tweens>("Engine.Tweens")
      .Static("Value", [](Component& owner, float from, float to, float duration, std::function<void(float)> onValue) {
        // Wrapped only to move the callback along; Fade and ColorTo need no such step and are
        // bound directly.
        return Tweens::Value(owner, from, to, duration, std::move(onValue));
      })
      .Static("Fade", &Tweens::Fade)
      .Static("ColorTo", &Tweens::ColorTo);

  // The parent is a pointer and is passed on as it comes, null included, whereas the original is a
  // reference and has to exist.
  registry.Namespace("Engine").Static("Clone", [](const SceneObject& original, SceneObject* parent) {
    return Clone(original, parent);
  });
}

}  // namespace engine::lua
