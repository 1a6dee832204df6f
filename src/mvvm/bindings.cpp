/*
 * Makes the view-binding classes known to the script registry, which gets their names, fields and
 * properties, and the components among them to the engine's type registry as well. Watcher does
 * both steps for classes directly under ViewWatcher and returns the script entry, so that each
 * call can chain its own members; classes with another base are written out in two steps. Watchers
 * with a callback property are in RegisterReportingWatchers, the others in RegisterModelWatchers.
 * RegisterMvvmBindings runs the groups in order, the framework first.
 */
#include "mvvm/bindings.h"

#include <functional>
#include <string>

#include "platform/lua/asset_json.h"
#include "mvvm/animator_watchers.h"
#include "mvvm/control_watchers.h"
#include "mvvm/gesture_watchers.h"
#include "mvvm/graphic_watchers.h"
#include "mvvm/guide_watchers.h"
#include "mvvm/model_dispatch.h"
#include "mvvm/number_dance_watcher.h"
#include "mvvm/object_watchers.h"
#include "mvvm/picture_watchers.h"
#include "mvvm/view_loader.h"
#include "mvvm/view_watcher_collector.h"
#include "platform/lua/binding.h"
#include "ui/bindings.h"

namespace Halvern {

namespace {

using engine::lua::Registry;
using namespace MVVM;

// Registers W in both registries under ViewWatcher. The name is what scripts use; where the class
// declares a name with ENGINE_OBJECT_TYPE, keep the two the same.
template <typename W>
auto Watcher(Registry& registry, const char* name) {
  engine::TypeRegistry::Register<W>();
  return registry.Class<W>(name).template Base<ViewWatcher>();
}

// OnViewChanged (two-way watchers) and Callback (report-only ones) as script properties.
template <typename W, typename T>
auto ViewChanged() {
  // The getter hands out a copy of the function. T has to be the watcher's own value type, because
  // std::function converts arguments silently: with int for a float slider, 0.75 would reach the
  // script as 0.
  return std::pair{[](const W& w) { return w.OnViewChanged; },
                   [](W& w, std::function<void(T)> f) { w.OnViewChanged = std::move(f); }};
}

// F is the whole function type rather than a value type, since some actions take no argument and
// the toggle's takes a bool.
template <typename W, typename F>
auto UserAction() {
  return std::pair{[](const W& w) { return w.Callback; }, [](W& w, F f) { w.Callback = std::move(f); }};
}

void RegisterFramework(Registry& registry) {
  // OnModelChanged has a different parameter type from watcher to watcher, so a single raw entry
  // on the base class takes the script's value for all of them. Path is a writable field, while
  // NotifyType is bound without a setter.
  registry.Class<ViewWatcher>("Halvern.MVVM.ViewWatcher")
      .Base<engine::Component>()
      .Constant("kNotifyViewChanged", ViewWatcher::kNotifyViewChanged)
      .Constant("kNotifyUserAction", ViewWatcher::kNotifyUserAction)
      .Field("Path", &ViewWatcher::Path)
      .Property("NotifyType", &ViewWatcher::NotifyType)
      .RawMethod("OnModelChanged", OnModelChangedFromScript);
  using Field = ViewWatcherCollector::WatcherBindField;
  // Bound as a value with a default constructor, so a script can create a record and fill in its
  // fields.
  registry.Value<Field>("Halvern.MVVM.ViewWatcherCollector.WatcherBindField")
      .Constructor<>()
      .Field("watcher", &Field::watcher)
      .Field("type", &Field::type)
      .Field("path", &Field::path);
  // The collector is a component but not a ViewWatcher, so the Watcher helper with its fixed base
  // does not fit, and the type registration follows as a separate step.
  registry.Class<ViewWatcherCollector>("Halvern.MVVM.ViewWatcherCollector")
      .Base<engine::Component>()
      .Field("WatcherBindList", &ViewWatcherCollector::WatcherBindList)
      .Method("Collect", &ViewWatcherCollector::Collect);
  engine::TypeRegistry::Register<ViewWatcherCollector>();
  // Only the static Load is exposed. The lambda fixes the signature that scripts see: a path and a
  // parent object.
  registry.Class<ViewLoader>("Halvern.MVVM.ViewLoader").Static("Load", [](const std::string& path, engine::SceneObject* parent) {
    return ViewLoader::Load(path, parent);
  });
}

// Watchers without a callback property. Target is declared in the ComponentWatcher template and
// not in ViewWatcher, the base bound for scripts, so each watcher that has one binds it again
// here.
void RegisterModelWatchers(Registry& registry) {
  Watcher<TextWatcher>(registry, "Halvern.MVVM.TextWatcher").Field("Target", &TextWatcher::Target);
  Watcher<TextColorWatcher>(registry, "Halvern.MVVM.TextColorWatcher").Field("Target", &TextColorWatcher::Target);
  Watcher<ImageColorWatcher>(registry, "Halvern.MVVM.ImageColorWatcher").Field("Target", &ImageColorWatcher::Target);
  Watcher<ImageFillWatcher>(registry, "Halvern.MVVM.ImageFillWatcher").Field("Target", &ImageFillWatcher::Target);
  Watcher<ImageRaycastWatcher>(registry, "Halvern.MVVM.ImageRaycastWatcher").Field("Target", &ImageRaycastWatcher::Target);
  Watcher<ImageMaterialWatcher>(registry, "Halvern.MVVM.ImageMaterialWatcher").Field("Target", &ImageMaterialWatcher::Target);
  // The spelling of this name and of List_material is part of what scripts refer to, so correcting
  // it here alone would break them. ImageMaterialWatcher above is a separate class.
  Watcher<ImageMeterialWatcher>(registry, "Halvern.MVVM.ImageMeterialWatcher")
      .Field("Target", &ImageMeterialWatcher::Target)
      .Field("List_material", &ImageMeterialWatcher::List_material);
  Watcher<TextMeterialWatcher>(registry, "Halvern.MVVM.TextMeterialWatcher")
      .Field("Target", &TextMeterialWatcher::Target)
      .Field("List_material", &TextMeterialWatcher::List_material);
  // ShouldRelease is bound with an accessor and no setter: scripts can ask about it, but the
  // watcher decides it.
  Watcher<ImageWatcher>(registry, "Halvern.MVVM.ImageWatcher")
      .Field("Target", &ImageWatcher::Target)
      .Field("Atlas", &ImageWatcher::Atlas)
      .Property("ShouldRelease", &ImageWatcher::ShouldRelease);
  Watcher<RawImageWatcher>(registry, "Halvern.MVVM.RawImageWatcher")
      .Field("Target", &RawImageWatcher::Target)
      .Field("Atlas", &RawImageWatcher::Atlas)
      .Property("ShouldRelease", &RawImageWatcher::ShouldRelease);
  Watcher<RectPositionWatcher>(registry, "Halvern.MVVM.RectPositionWatcher").Field("Target", &RectPositionWatcher::Target);
  Watcher<AnimatorWatcher>(registry, "Halvern.MVVM.AnimatorWatcher").Field("Target", &AnimatorWatcher::Target);
  Watcher<AnimatorEnableWatcher>(registry, "Halvern.MVVM.AnimatorEnableWatcher").Field("Target", &AnimatorEnableWatcher::Target);
  // Nothing to chain: the helper has already registered the class, and the members bound on
  // ViewWatcher are all it offers.
  Watcher<SceneObjectWatcher>(registry, "Halvern.MVVM.SceneObjectWatcher");
  Watcher<ChildGroupWatcher>(registry, "Halvern.MVVM.ChildGroupWatcher")
      .Field("DestroyUnusedChild", &ChildGroupWatcher::DestroyUnusedChild);
  Watcher<DropdownOptionsWatcher>(registry, "Halvern.MVVM.DropdownOptionsWatcher")
      .Field("Target", &DropdownOptionsWatcher::Target);
  Watcher<NumberDanceWatcher>(registry, "Halvern.MVVM.NumberDanceWatcher")
      .Field("Target", &NumberDanceWatcher::Target)
      .Field("FPS", &NumberDanceWatcher::FPS)
      .Field("MaxFadeCount", &NumberDanceWatcher::MaxFadeCount)
      .Property("CurrentValue", &NumberDanceWatcher::CurrentValue);
  Watcher<GuideFingerTargetWatcher>(registry, "Halvern.MVVM.GuideFingerTargetWatcher")
      .Field("Target", &GuideFingerTargetWatcher::Target);
  Watcher<ToggleViewWatcher>(registry, "Halvern.MVVM.ToggleViewWatcher").Field("Target", &ToggleViewWatcher::Target);
  // Registered before the two classes below, which name it as their base.
  Watcher<TowerTips>(registry, "Halvern.MVVM.TowerTips").Field("IsActive", &TowerTips::IsActive);
  // The base is TowerTips, so the Watcher helper is not used; the matching type registrations are
  // the two calls after these entries.
  registry.Class<TowerForgeTips>("Halvern.MVVM.TowerForgeTips").Base<TowerTips>().Field("UnlockTips", &TowerForgeTips::UnlockTips);
  registry.Class<TowerUnlockTips>("Halvern.MVVM.TowerUnlockTips").Base<TowerTips>().Field("ForgeTips", &TowerUnlockTips::ForgeTips);
  engine::TypeRegistry::Register<TowerForgeTips>();
  engine::TypeRegistry::Register<TowerUnlockTips>();
}

// Watchers that report to the script. Each accessor pair is unpacked first because Property takes
// the getter and the setter as separate arguments.
void RegisterReportingWatchers(Registry& registry) {
  auto [toggleGet, toggleSet] = ViewChanged<ToggleWatcher, bool>();
  Watcher<ToggleWatcher>(registry, "Halvern.MVVM.ToggleWatcher")
      .Field("Target", &ToggleWatcher::Target)
      .Property("OnViewChanged", toggleGet, toggleSet);
  auto [sliderGet, sliderSet] = ViewChanged<SliderWatcher, float>();
  Watcher<SliderWatcher>(registry, "Halvern.MVVM.SliderWatcher")
      .Field("Target", &SliderWatcher::Target)
      .Property("OnViewChanged", sliderGet, sliderSet);
  auto [dropdownGet, dropdownSet] = ViewChanged<DropdownWatcher, int>();
  Watcher<DropdownWatcher>(registry, "Halvern.MVVM.DropdownWatcher")
      .Field("Target", &DropdownWatcher::Target)
      .Property("OnViewChanged", dropdownGet, dropdownSet);
  auto [inputGet, inputSet] = ViewChanged<InputFieldWatcher, std::string>();
  Watcher<InputFieldWatcher>(registry, "Halvern.MVVM.InputFieldWatcher")
      .Field("Target", &InputFieldWatcher::Target)
      .Property("OnViewChanged", inputGet, inputSet);
  auto [fingerGet, fingerSet] = ViewChanged<GuideFingerClickWatcher, int>();
  Watcher<GuideFingerClickWatcher>(registry, "Halvern.MVVM.GuideFingerClickWatcher")
      .Field("Target", &GuideFingerClickWatcher::Target)
      .Property("OnViewChanged", fingerGet, fingerSet);

  using Action = std::function<void()>;
  auto [buttonGet, buttonSet] = UserAction<ButtonWatcher, Action>();
  Watcher<ButtonWatcher>(registry, "Halvern.MVVM.ButtonWatcher")
      .Field("Target", &ButtonWatcher::Target)
      .Property("Callback", buttonGet, buttonSet);
  // The one action here with an argument: the toggle's new state is passed to the script.
  auto [toggleActionGet, toggleActionSet] = UserAction<ToggleActionWatcher, std::function<void(bool)>>();
  Watcher<ToggleActionWatcher>(registry, "Halvern.MVVM.ToggleActionWatcher")
      .Field("Target", &ToggleActionWatcher::Target)
      .Property("Callback", toggleActionGet, toggleActionSet);
  auto [finishGet, finishSet] = UserAction<AnimatorFinishWatcher, Action>();
  Watcher<AnimatorFinishWatcher>(registry, "Halvern.MVVM.AnimatorFinishWatcher")
      .Field("Target", &AnimatorFinishWatcher::Target)
      .Property("Callback", finishGet, finishSet);
  // There is no Target, as the watcher listens on its own scene object. isDown, lastTime and time
  // are the running state that its Update reads, so a script that writes them changes a press in
  // progress.
  auto [pressGet, pressSet] = UserAction<LongPressWatcher, Action>();
  Watcher<LongPressWatcher>(registry, "Halvern.MVVM.LongPressWatcher")
      .Property("Callback", pressGet, pressSet)
      .Field("holdTime", &LongPressWatcher::holdTime)
      .Field("callbackFrequency", &LongPressWatcher::callbackFrequency)
      .Field("isDown", &LongPressWatcher::isDown)
      .Field("lastTime", &LongPressWatcher::lastTime)
      .Field("time", &LongPressWatcher::time);
  // lastClickTime is running state too: changing it decides whether the next click continues the
  // series. The click count itself is not exposed.
  auto [clickGet, clickSet] = UserAction<MultiClickWatcher, Action>();
  Watcher<MultiClickWatcher>(registry, "Halvern.MVVM.MultiClickWatcher")
      .Field("ClickTimeThrehold", &MultiClickWatcher::ClickTimeThrehold)
      .Field("ClickCountThrehold", &MultiClickWatcher::ClickCountThrehold)
      .Field("lastClickTime", &MultiClickWatcher::lastClickTime)
      .Property("Callback", clickGet, clickSet);
}

}  // namespace

// RegisterFramework comes before the watcher groups because it registers ViewWatcher, the base
// class they name.
void RegisterMvvmBindings(Registry& registry) {
  registry.Use("ui", RegisterUiBindings);
  RegisterFramework(registry);
  RegisterModelWatchers(registry);
  RegisterReportingWatchers(registry);
}

}  // namespace Halvern
