// Scene and template files: parsed, checked, then built (as a scene and, with one root, as a
// template) with a component type whose fields cover the value kinds files set.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/errors.h"
#include "fuzz_input.h"
#include "platform/engine/app.h"
#include "platform/engine/component.h"
#include "platform/engine/console.h"
#include "platform/engine/quaternion.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector3.h"
#include "platform/lua/binding.h"
#include "platform/lua/scene_file.h"

namespace fuzzscene {

// The number and pointer fields start at zero or null, so a Part whose values a file leaves unset
// passes CheckBuilt.
class Part : public engine::Component {
  ENGINE_OBJECT_TYPE(Part, engine::Component, "Fuzz.Part")

 public:
  int Count = 0;
  float Speed = 0;
  double Weight = 0;
  bool Open = false;
  std::string Label;
  engine::Vector3 Offset;
  std::vector<std::string> Tags;
  std::vector<std::vector<int>> Grid;
  engine::Ref<engine::Component> Link;
  engine::SceneObject* Holder = nullptr;
};

// Makes Part known in two places: the script registry, with a name for each field, and the
// engine's type registry.
void Register(engine::lua::Registry& registry) {
  registry.Class<Part>("Fuzz.Part")
      .Base<engine::Component>()
      .Field("Count", &Part::Count)
      .Field("Speed", &Part::Speed)
      .Field("Weight", &Part::Weight)
      .Field("Open", &Part::Open)
      .Field("Label", &Part::Label)
      .Field("Offset", &Part::Offset)
      .Field("Tags", &Part::Tags)
      .Field("Grid", &Part::Grid)
      .Field("Link", &Part::Link)
      .Field("Holder", &Part::Holder);
  engine::TypeRegistry::Register<Part>();
}

// std::isfinite is false for NaN as well as for both infinities, so CheckBuilt refuses either.
bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whatever a file sets must be a usable number: no infinities from values beyond float range.
void CheckBuilt(engine::SceneObject& root) {
  // An explicit stack replaces recursion, so a deeply nested file cannot exhaust the call stack
  // during this walk. The visiting order does not matter to the checks.
  std::vector<engine::SceneObject*> open{&root};
  while (!open.empty()) {
    engine::SceneObject* object = open.back();
    open.pop_back();
    const engine::Transform& transform = object->GetTransform();
    const engine::Quaternion rotation = transform.LocalRotation();
    if (!Finite(transform.LocalPosition()) || !Finite(transform.LocalScale()) ||
        !Finite(engine::Vector3{rotation.x, rotation.y, rotation.z}) || !std::isfinite(rotation.w)) {
      std::abort();
    }
    // Only floating-point values can be infinite, so the other fields are not looked at. A value
    // of 1e39 fits the double Weight but lies beyond float's limit of about 3.4e38, so Speed must
    // not end up holding it as infinity.
    if (const Part* part = object->GetComponent<Part>()) {
      if (!std::isfinite(part->Speed) || !std::isfinite(part->Weight) || !Finite(part->Offset)) std::abort();
    }
    for (std::size_t i = 0; i < object->ChildCount(); ++i) open.push_back(object->GetChild(i));
  }
}

}  // namespace fuzzscene

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The initialiser of a function-local static runs once per process, so later inputs reuse the
  // first registration.
  static const bool ready = [] {
    engine::lua::Registry::Global().Use("fuzzscene", fuzzscene::Register);
    return true;
  }();
  (void)ready;
  // Declared outside the try, so it is still alive while Reset runs at the end.
  const engine::ConsoleCapture quiet;
  try {
    const auto file = engine::lua::SceneFile::Parse(fuzz::Text(data, size), "fuzz.json");
    // Has its own handler, so a file refused here still goes through BuildInto below.
    try {
      for (engine::SceneObject* root : file.CreateObjects()) fuzzscene::CheckBuilt(*root);
    } catch (const core::FormatError&) {
    }
    engine::SceneObject* root = engine::SceneObject::Create("Template", nullptr);
    try {
      file.BuildInto(*root);
      fuzzscene::CheckBuilt(*root);
    } catch (const core::FormatError&) {
    }
    // Runs on whatever both builds left behind, including after a refused one. Only a failed Parse
    // skips it.
    engine::App::Frame(0.1f);
  } catch (const core::FormatError&) {
  }
  // Reached for refused and built files alike, so one input's objects are not carried into the
  // next.
  engine::App::Reset();
  return 0;
}
