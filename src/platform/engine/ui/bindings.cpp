/*
 * Exposes the engine's UI, camera, animation and input types to Lua scripts and makes their
 * components creatable by name. RegisterEngineUiBindings is the entry point: it brings in the core
 * bindings and picture loaders, then passes one lua::Registry through the group functions, which
 * describe the types in chained calls. Entries bind C++ members directly, or use a lambda where a
 * call needs a default, a null check or a converted result. The last step fills TypeRegistry,
 * which is a separate table, so a component that scripts use and scene files create needs an entry
 * in both.
 */
#include "platform/engine/ui/bindings.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/lua/asset_json.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/color.h"
#include "platform/engine/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/picture_assets.h"
#include "platform/engine/ui/picture_store.h"
#include "platform/engine/ui/pointer_area.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/swipe_gesture.h"
#include "platform/lua/binding.h"
#include "platform/lua/bindings.h"

namespace engine {

namespace {

using lua::Registry;
using lua::Select;

void RegisterValues(Registry& registry) {
  // Colours, vectors and scene objects are the engine core's types.
  registry.Use("platform/engine", lua::RegisterEngineBindings);
  // min and max are bound with a getter and no setter, while center and size are bound as the data
  // members themselves.
  registry.Value<Bounds>("Engine.Bounds")
      .Constructor<>()
      .Constructor<Vector3, Vector3>()
      .Field("center", &Bounds::center)
      .Field("size", &Bounds::size)
      .Property("min", &Bounds::Min)
      .Property("max", &Bounds::Max)
      .Method("Encapsulate", &Bounds::Encapsulate);
}

void RegisterPictures(Registry& registry) {
  // Each constructor call makes a new asset owned by a shared_ptr, even for a name used before, as
  // nothing is looked up here. The Name lambda returns by value, so its result does not refer into
  // the asset. Texture and Material follow the same pattern.
  registry.Class<Sprite>("Engine.Sprite")
      .Base<Asset>()
      .Constructor([](std::string name) { return std::make_shared<Sprite>(std::move(name)); })
      .Property("Name", [](const Sprite& sprite) { return sprite.Name(); });
  registry.Class<Texture>("Engine.Texture")
      .Base<Asset>()
      .Constructor([](std::string name) { return std::make_shared<Texture>(std::move(name)); })
      .Property("Name", [](const Texture& texture) { return texture.Name(); });
  registry.Class<Material>("Engine.Material")
      .Base<Asset>()
      .Constructor([](std::string name) { return std::make_shared<Material>(std::move(name)); })
      .Property("Name", [](const Material& material) { return material.Name(); });
  // Unlike the three picture types above, an atlas gets no constructor here, only its two lookups.
  registry.Class<SpriteAtlas>("Engine.SpriteAtlas")
      .Base<Asset>()
      .Method("FindSprite", &SpriteAtlas::FindSprite)
      .Method("FindTexture", &SpriteAtlas::FindTexture);
  // Holds accepts a null picture and answers 0, because PictureStore::Holds takes the asset itself
  // and a null pointer must not be dereferenced. The two counters have getters only.
  registry.Class<PictureStore>("Engine.PictureStore")
      .Static("Holds", [](const std::shared_ptr<Asset>& picture) { return picture ? PictureStore::Holds(*picture) : 0; })
      .StaticProperty("TotalHolds", &PictureStore::TotalHolds)
      .StaticProperty("ReleaseCount", &PictureStore::ReleaseCount);
}

void RegisterGraphics(Registry& registry) {
  // size and pivot are bound as data members, while anchoredPosition goes through its getter and
  // setter. Keep that split: binding a property as a field would bypass the code in its setter.
  registry.Class<RectTransform>("Engine.RectTransform")
      .Base<Component>()
      .Field("size", &RectTransform::size)
      .Field("pivot", &RectTransform::pivot)
      .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
      .Method("GetWorldCorners",
              [](const RectTransform& rect) {
                const auto corners = rect.GetWorldCorners();
                // Copied into a vector in the same order, so the result owns its corners and does
                // not refer to the local above.
                return std::vector<Vector3>(corners.begin(), corners.end());
              })
      .Method("ContainsScreenPoint", &RectTransform::ContainsScreenPoint)
      .Method("BoundsIn", &RectTransform::BoundsIn);
  // Registered before Text, Image and RawImage, which name it as their base, so color, material
  // and raycastTarget are listed once here and not again for each of them.
  registry.Class<Graphic>("Engine.Graphic")
      .Base<Component>()
      .Field("color", &Graphic::color)
      .Field("material", &Graphic::material)
      .Field("raycastTarget", &Graphic::raycastTarget);
  registry.Class<Text>("Engine.Text").Base<Graphic>().Field("text", &Text::text);
  // Assigning fillAmount calls SetFillAmount, whereas sprite is bound as a plain member and has no
  // setter of its own.
  registry.Class<Image>("Engine.Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
  registry.Class<RawImage>("Engine.RawImage").Base<Graphic>().Field("texture", &RawImage::texture);
  registry.Class<CanvasGroup>("Engine.CanvasGroup")
      .Base<Component>()
      .Field("alpha", &CanvasGroup::alpha)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("interactable", &CanvasGroup::interactable);
  // A bare &Camera::ToScreen names one function only while it has no overloads. If one is added,
  // the binding needs a cast or a lambda to pick between them; the same goes for the other methods
  // bound this way.
  registry.Class<Camera>("Engine.Camera")
      .Base<Component>()
      .Field("halfHeight", &Camera::halfHeight)
      .Method("ToScreen", &Camera::ToScreen)
      .Method("ToWorld", &Camera::ToWorld);
  registry.Class<Canvas>("Engine.Canvas").Base<Component>().Field("camera", &Canvas::camera);
  registry.Class<GraphicRaycaster>("Engine.GraphicRaycaster")
      .Base<Component>()
      .Method("Raycast", &GraphicRaycaster::Raycast)
      .Method("Hit", &GraphicRaycaster::Hit);
}

void RegisterControls(Registry& registry) {
  // Comes before the controls that name it as their base, from Button to InputField, which is why
  // none of them lists interactable.
  registry.Class<Selectable>("Engine.Selectable").Base<Component>().Field("interactable", &Selectable::interactable);
  registry.Class<Button>("Engine.Button").Base<Selectable>().Event("onClick", &Button::onClick).Method("Click", &Button::Click);
  registry.Class<Toggle>("Engine.Toggle")
      .Base<Selectable>()
      .Field("isOn", &Toggle::isOn)
      .Event("onValueChanged", &Toggle::onValueChanged)
      .Method("Click", &Toggle::Click);
  // value is bound through Value and SetValue, so a script's assignment runs the class's own code;
  // minValue and maxValue are plain members and are written without it.
  registry.Class<Slider>("Engine.Slider")
      .Base<Selectable>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Property("value", &Slider::Value, &Slider::SetValue)
      .Event("onValueChanged", &Slider::onValueChanged)
      .Method("Drag", &Slider::Drag);
  // options is bound as a member next to ClearOptions and AddOptions, so the list can be reached
  // without passing through those methods, while the chosen value goes through SetValue.
  registry.Class<Dropdown>("Engine.Dropdown")
      .Base<Selectable>()
      .Field("options", &Dropdown::options)
      .Property("value", &Dropdown::Value, &Dropdown::SetValue)
      .Event("onValueChanged", &Dropdown::onValueChanged)
      .Method("ClearOptions", &Dropdown::ClearOptions)
      .Method("AddOptions", &Dropdown::AddOptions)
      .Method("Choose", &Dropdown::Choose);
  registry.Class<InputField>("Engine.InputField")
      .Base<Selectable>()
      .Field("text", &InputField::text)
      .Event("onValueChanged", &InputField::onValueChanged)
      .Method("Type", &InputField::Type);
  // The scroll position is offered both as a whole and per axis, each with its own getter and
  // setter pair. viewport, content and the two axis switches are plain members.
  registry.Class<ScrollRect>("Engine.ScrollRect")
      .Base<Component>()
      .Field("viewport", &ScrollRect::viewport)
      .Field("content", &ScrollRect::content)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Property("normalizedPosition", &ScrollRect::NormalizedPosition, &ScrollRect::SetNormalizedPosition)
      .Property("horizontalNormalizedPosition", &ScrollRect::HorizontalNormalizedPosition,
                &ScrollRect::SetHorizontalNormalizedPosition)
      .Property("verticalNormalizedPosition", &ScrollRect::VerticalNormalizedPosition,
                &ScrollRect::SetVerticalNormalizedPosition);
  // Events and methods pair up by name, onPointerDown with PointerDown and so on, so a script can
  // listen for an event or call the matching method itself. A new pointer event needs a line in
  // both groups.
  registry.Class<PointerArea>("Engine.PointerArea")
      .Base<Component>()
      .Event("onPointerDown", &PointerArea::onPointerDown)
      .Event("onPointerUp", &PointerArea::onPointerUp)
      .Event("onPointerExit", &PointerArea::onPointerExit)
      .Event("onPointerClick", &PointerArea::onPointerClick)
      .Method("PointerDown", &PointerArea::PointerDown)
      .Method("PointerUp", &PointerArea::PointerUp)
      .Method("PointerExit", &PointerArea::PointerExit)
      .Method("PointerClick", &PointerArea::PointerClick);
}

void RegisterAnimation(Registry& registry) {
  // Only the default constructor is bound, so a script creates an empty state and then fills in
  // name, length and loop.
  registry.Value<AnimatorState>("Engine.AnimatorState")
      .Constructor<>()
      .Field("name", &AnimatorState::name)
      .Field("length", &AnimatorState::length)
      .Field("loop", &AnimatorState::loop);
  registry.Class<Animator>("Engine.Animator")
      .Base<Component>()
      .Field("states", &Animator::states)
      .Field("defaultState", &Animator::defaultState)
      .Event("onFinished", &Animator::onFinished)
      .Method("Play", [](Animator& animator, const std::string& state, std::optional<int> layer, std::optional<float> time) {
        // C++ default arguments are not part of a function pointer, so the lambda supplies the
        // values for omitted ones: Play("Idle") becomes Play("Idle", -1, 0.0f), and Play("Idle",
        // 2) becomes Play("Idle", 2, 0.0f).
        animator.Play(state, layer.value_or(-1), time.value_or(0.0f));
      })
      .Method("Rebind", &Animator::Rebind)
      .Property("CurrentState", [](const Animator& animator) { return animator.CurrentState(); })
      .Property("StateTime", &Animator::StateTime)
      .Method("CurrentStateLength", [](const Animator& animator, std::optional<int> layer) {
        // An omitted layer becomes 0 here but -1 in Play, so the two defaults must not be merged
        // into one.
        return animator.CurrentStateLength(layer.value_or(0));
      });
}

void RegisterInput(Registry& registry) {
  // Width, height and fullScreen have getters only; SetResolution is the one call bound here that
  // takes new settings.
  registry.Class<Screen>("Engine.Screen")
      .StaticProperty("width", &Screen::Width)
      .StaticProperty("height", &Screen::Height)
      .StaticProperty("fullScreen", &Screen::FullScreen)
      .Static("SetResolution", &Screen::SetResolution);
  // Scripts see just the names listed, so an enumerator added to one of these enums in C++ stays
  // unknown to them until it gets a line here.
  registry.Enum<SwipeDirection>("Engine.SwipeDirection")
      .Value("Left", SwipeDirection::Left)
      .Value("Right", SwipeDirection::Right)
      .Value("Down", SwipeDirection::Down)
      .Value("Up", SwipeDirection::Up)
      .Value("Any", SwipeDirection::Any);
  registry.Enum<SwipeEndMode>("Engine.SwipeEndMode")
      .Value("EndImmediately", SwipeEndMode::EndImmediately)
      .Value("EndContinuously", SwipeEndMode::EndContinuously)
      .Value("EndWhenTouchEnds", SwipeEndMode::EndWhenTouchEnds);
  registry.Enum<GestureState>("Engine.GestureState")
      .Value("Possible", GestureState::Possible)
      .Value("Began", GestureState::Began)
      .Value("Executing", GestureState::Executing)
      .Value("Ended", GestureState::Ended)
      .Value("Failed", GestureState::Failed);
  // No constructor is bound here. The touch limits, threshold and end mode are plain members,
  // while the state, touch count and end direction have getters only, so scripts read those
  // results but do not assign them.
  registry.Class<SwipeGesture>("Engine.SwipeGesture")
      .Field("MinimumNumberOfTouches", &SwipeGesture::MinimumNumberOfTouches)
      .Field("MaximumNumberOfTouches", &SwipeGesture::MaximumNumberOfTouches)
      .Field("ThresholdSeconds", &SwipeGesture::ThresholdSeconds)
      .Field("EndMode", &SwipeGesture::EndMode)
      .Property("State", &SwipeGesture::State)
      .Property("TrackedTouchCount", &SwipeGesture::TrackedTouchCount)
      .Property("EndDirection", &SwipeGesture::EndDirection);
  registry.Class<GestureService>("Engine.GestureService")
      .StaticProperty("Count", &GestureService::Count)
      .Static("Swipe", [](int touches, SwipeDirection direction, std::optional<float> seconds) {
        // An omitted time becomes 0.1, so Swipe(2, direction) calls GestureService::Swipe(2,
        // direction, 0.1f). A 0 passed by the script is kept, since value_or replaces only a
        // missing value.
        return GestureService::Swipe(touches, direction, seconds.value_or(0.1f));
      });
}

}  // namespace

void RegisterEngineUiBindings(Registry& registry) {
  lua::UseCoreBindings();  // the core types first: they may already expose some of ours
  RegisterPictureLoaders();
  RegisterValues(registry);
  RegisterPictures(registry);
  RegisterGraphics(registry);
  RegisterControls(registry);
  RegisterAnimation(registry);
  RegisterInput(registry);
  // These entries let components be found by their qualified name, apart from the script members
  // bound above. Graphic and Selectable are left out of the list; only the types built on them are
  // entered. Running this again is harmless to the table, as the same type may be registered
  // twice, but two types sharing a name throw std::logic_error.
  TypeRegistry::Register<RectTransform>();
  TypeRegistry::Register<Text>();
  TypeRegistry::Register<Image>();
  TypeRegistry::Register<RawImage>();
  TypeRegistry::Register<CanvasGroup>();
  TypeRegistry::Register<Camera>();
  TypeRegistry::Register<Canvas>();
  TypeRegistry::Register<GraphicRaycaster>();
  TypeRegistry::Register<Button>();
  TypeRegistry::Register<Toggle>();
  TypeRegistry::Register<Slider>();
  TypeRegistry::Register<Dropdown>();
  TypeRegistry::Register<InputField>();
  TypeRegistry::Register<ScrollRect>();
  TypeRegistry::Register<PointerArea>();
  TypeRegistry::Register<Animator>();
}

}  // namespace engine
