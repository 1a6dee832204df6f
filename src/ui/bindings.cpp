/*
 * Exposes the interface components and the asset loader to scripts under "Halvern." names, and
 * registers the component types with the engine. RegisterUiBindings is the entry point: it brings
 * in the engine's own UI bindings, runs the two script-side helpers, then fills the type registry.
 * Script classes and engine types are separate registrations, so a component added to one list
 * does not appear in the other. Members are bound directly, with lambdas where the script call
 * needs a different shape from the C++ one.
 */
#include "ui/bindings.h"

#include <memory>
#include <string>

#include "platform/lua/asset_json.h"
#include "platform/engine/ui/bindings.h"
#include "platform/lua/binding.h"
#include "ui/asset_address_loader.h"
#include "ui/finger_swipe_listener.h"
#include "ui/guide_finger.h"
#include "ui/scroll_to_child.h"
#include "ui/small_helpers.h"
#include "ui/timed_objects.h"
#include "ui/toggle_view.h"

namespace Halvern {

namespace {

using engine::lua::Registry;

// Target and ClickCount are bound with a getter alone, because changing the target also moves
// subscriptions, the shadow and the count. Scripts go through SetTarget and RemoveTarget for that.
void RegisterPointing(Registry& registry) {
  registry.Class<GuideFinger>("Halvern.GuideFinger")
      .Base<engine::Component>()
      .Field("Finger", &GuideFinger::Finger)
      .Field("Shadow", &GuideFinger::Shadow)
      .Event("OnClickCountChanged", &GuideFinger::OnClickCountChanged)
      .Property("Target", &GuideFinger::Target)
      .Property("ClickCount", &GuideFinger::ClickCount)
      .Method("SetTarget", &GuideFinger::SetTarget)
      .Method("RemoveTarget", &GuideFinger::RemoveTarget)
      .Method("IsRaycastLocationValid", [](GuideFinger& finger, engine::Vector2 point, engine::Component* camera) {
        // The C++ method takes a pointer to a const camera while the script side passes a plain
        // component pointer; the lambda bridges the two signatures.
        return finger.IsRaycastLocationValid(point, camera);
      });

  registry.Enum<ToggleType>("Halvern.ToggleType")
      .Value("SetActive", ToggleType::SetActive)
      .Value("SetPosition", ToggleType::SetPosition);
  // Offset is a static field, one value shared by all toggle views, unlike Type and the two flags,
  // which belong to each view.
  registry.Class<ToggleView>("Halvern.ToggleView")
      .Base<engine::Component>()
      .StaticField("Offset", &ToggleView::Offset)
      .Field("Type", &ToggleView::Type)
      .Field("HideOnStart", &ToggleView::HideOnStart)
      .Field("SetAsLastSibling", &ToggleView::SetAsLastSibling)
      .Event("OnEnter", &ToggleView::OnEnter)
      .Event("OnLeave", &ToggleView::OnLeave)
      .Method("Toggle", &ToggleView::Toggle);

  // Child has a setter with a side effect: assigning a non-null child scrolls to it at once if
  // ScrollRect is set. A script should therefore set ScrollRect and Horizontal before Child.
  registry.Class<ScrollToChild>("Halvern.ScrollToChild")
      .Base<engine::Component>()
      .Field("ScrollRect", &ScrollToChild::ScrollRect)
      .Field("Horizontal", &ScrollToChild::Horizontal)
      .Property("Child", &ScrollToChild::Child, &ScrollToChild::SetChild)
      .Static("ScrollToCenter", &ScrollToChild::ScrollToCenter)
      .Static("TransformBoundsTo", &ScrollToChild::TransformBoundsTo);

  // The touch limits, threshold and end mode are plain fields that the listener copies into its
  // recogniser when it is enabled. A script that changes them later sees the effect after the next
  // enable.
  registry.Class<FingerSwipeListener>("Halvern.FingerSwipeListener")
      .Base<engine::Component>()
      .StaticProperty("Instance", [] { return FingerSwipeListener::Instance(); })
      .Field("MinimumNumberOfTouchesToTrack", &FingerSwipeListener::MinimumNumberOfTouchesToTrack)
      .Field("MaximumNumberOfTouchesToTrack", &FingerSwipeListener::MaximumNumberOfTouchesToTrack)
      .Field("SwipeThresholdSeconds", &FingerSwipeListener::SwipeThresholdSeconds)
      .Field("EndMode", &FingerSwipeListener::EndMode)
      .Event("Callback", &FingerSwipeListener::Callback)
      .Method("Reset", &FingerSwipeListener::Reset);
}

void RegisterHelpers(Registry& registry) {
  registry.Class<HideOnce>("Halvern.HideOnce").Base<engine::Component>().Field("TTL", &HideOnce::TTL);
  registry.Class<SelfDestruct>("Halvern.SelfDestruct").Base<engine::Component>().Field("TTL", &SelfDestruct::TTL);
  registry.Class<OpenUrl>("Halvern.OpenUrl").Base<engine::Component>().Field("URL", &OpenUrl::URL);
  registry.Class<NoDrawGraphic>("Halvern.NoDrawGraphic").Base<engine::Graphic>();
  registry.Class<MaterialFinder>("Halvern.MaterialFinder")
      .Base<engine::Component>()
      .StaticProperty("Instance", [] { return MaterialFinder::Instance(); })
      .Field("MaterialList", &MaterialFinder::MaterialList)
      .Method("Find", &MaterialFinder::Find);
  registry.Class<ScreenResolution>("Halvern.ScreenResolution").Base<engine::Component>();
  // The loader cannot be constructed, so it is bound through static functions alone, and it has no
  // entry in the type registry below.
  registry.Class<AssetAddressLoader>("Halvern.AssetAddressLoader")
      .Static("LoadAssetAsync", &AssetAddressLoader::LoadAssetAsync)
      .Static("LoadTemplatesAsync", &AssetAddressLoader::LoadTemplatesAsync)
      .Static("CreateInstance", [](const std::shared_ptr<engine::ObjectTemplate>& objectTemplate, engine::SceneObject* parent) {
        // Scripts hold templates as shared pointers while the loader takes a reference, so an
        // empty pointer must be refused before it is dereferenced.
        if (!objectTemplate) throw std::invalid_argument("no template to instantiate");
        return AssetAddressLoader::CreateInstance(*objectTemplate, parent);
      })
      .Static("ReleaseInstance", &AssetAddressLoader::ReleaseInstance);
}

}  // namespace

void RegisterUiBindings(Registry& registry) {
  registry.Use("engine/ui", engine::RegisterEngineUiBindings);
  RegisterPointing(registry);
  RegisterHelpers(registry);
  // These entries make the components known to the engine's type registry, the one
  // toggle_strategies.cpp searches by type name.
  engine::TypeRegistry::Register<GuideFinger>();
  engine::TypeRegistry::Register<ToggleView>();
  engine::TypeRegistry::Register<ScrollToChild>();
  engine::TypeRegistry::Register<FingerSwipeListener>();
  engine::TypeRegistry::Register<HideOnce>();
  engine::TypeRegistry::Register<SelfDestruct>();
  engine::TypeRegistry::Register<OpenUrl>();
  engine::TypeRegistry::Register<NoDrawGraphic>();
  engine::TypeRegistry::Register<MaterialFinder>();
  engine::TypeRegistry::Register<ScreenResolution>();
}

}  // namespace Halvern
