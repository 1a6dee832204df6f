/*
 * Turns JSON descriptions into live scene objects, for scenes, templates and copies of objects
 * already built. Parse checks the whole structure first, so the builder can read names, flags and
 * ids without testing their types again. A Builder then creates objects and components while
 * noting ids and pending components, and its Finish assigns fields, enabled flags and root active
 * flags, in that order. The parsed document is shared and constant, because the builder and the
 * clone closures hold pointers into it.
 */
#include "platform/lua/scene_file.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/files.h"
#include "core/json_parse.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/object_clone.h"
#include "platform/engine/object_template.h"
#include "platform/engine/paths.h"
#include "platform/engine/quaternion.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"
#include "platform/lua/bindings.h"
#include "platform/lua/json_value.h"
#include "platform/lua/type_binding.h"

namespace engine::lua {

namespace {

using nlohmann::json;

// Gives messages such as "a.json: object 'Door': layer must be an integer"; an empty where drops
// the middle part.
[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& message) {
  throw core::FormatError(source + (where.empty() ? "" : ": " + where) + ": " + message);
}

std::string Describe(const json& object) {
  // Runs before the name has been checked, so a missing or non-string name becomes '?' instead of
  // throwing.
  const auto name = object.find("name");
  return "object '" + (name != object.end() && name->is_string() ? name->get<std::string>() : std::string("?")) + "'";
}

// Object trees and field values deeper than these are refused before anything is built: the
// check and the builder recurse once per object level.
constexpr int kMaxObjectDepth = 256;
constexpr int kMaxValueDepth = 256;

// The array under `key` of a description (an empty one when absent), by reference: the
// builder keeps pointers into the document.
const json& Items(const json& description, const char* key) {
  // Static, because the reference handed back must outlive this call.
  static const json empty = json::array();
  const auto found = description.find(key);
  return found != description.end() ? *found : empty;
}

// How deeply arrays and objects nest in `value` (a scalar is 0), without recursing.
int NestingOf(const json& value) {
  // Each container counts one level above its depth: for {"a": [1]} the object gives 1, the array
  // 2, and the number is skipped, so the result is 2. The explicit work list lets very deep input
  // be measured without using up the call stack.
  int deepest = 0;
  std::vector<std::pair<const json*, int>> open{{&value, 0}};
  while (!open.empty()) {
    const auto [item, depth] = open.back();
    open.pop_back();
    if (!item->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const auto& inner : *item) open.emplace_back(&inner, depth + 1);
  }
  return deepest;
}

// Checks one object with its components and then its children, throwing at the first problem. The
// set of ids is shared by the whole file, so objects and components draw from one set of names and
// each id has a single target.
void CheckObject(const json& object, const std::string& source, std::set<std::string>& ids, int depth) {
  if (!object.is_object()) Fail(source, "", "an object description must be a JSON object");
  const std::string where = Describe(object);
  // Roots have depth 1, so level 256 passes and level 257 throws before its own children are
  // visited, which bounds the recursion here and in the builder.
  if (depth > kMaxObjectDepth) {
    Fail(source, where, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  }
  static const std::set<std::string> keys = {"id", "name", "active", "layer", "transform", "components", "children"};
  for (const auto& [key, value] : object.items()) {
    if (keys.count(key) == 0) Fail(source, where, "unknown key '" + key + "'");
  }
  const auto checkId = [&](const json& holder) {
    const auto id = holder.find("id");
    if (id == holder.end()) return;
    if (!id->is_string() || id->get<std::string>().empty()) Fail(source, where, "an id must be a non-empty string");
    // insert reports false in second when the id is already present, so one lookup both tests and
    // records it.
    if (!ids.insert(id->get<std::string>()).second) Fail(source, where, "id '" + id->get<std::string>() + "' is used twice");
  };
  checkId(object);
  if (object.contains("name") && !object["name"].is_string()) Fail(source, where, "name must be a string");
  if (object.contains("active") && !object["active"].is_boolean()) Fail(source, where, "active must be true or false");
  if (object.contains("layer") && !object["layer"].is_number_integer()) Fail(source, where, "layer must be an integer");
  if (object.contains("transform") && !object["transform"].is_object()) Fail(source, where, "transform must be an object");
  const json& components = Items(object, "components");
  if (!components.is_array()) Fail(source, where, "components must be an array");
  for (const auto& component : components) {
    // The type is checked before anything else in the component, since the messages below and the
    // builder read it as a string without asking again.
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
      Fail(source, where, "a component needs a \"type\" name");
    }
    if (component.contains("enabled") && !component["enabled"].is_boolean()) Fail(source, where, "enabled must be true or false");
    if (component.contains("fields")) {
      const json& fields = component["fields"];
      if (!fields.is_object()) Fail(source, where, "fields must be an object");
      if (NestingOf(fields) > kMaxValueDepth) {
        Fail(source, where + ", component " + component["type"].get<std::string>(),
             "field values nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
      }
    }
    checkId(component);
  }
  const json& children = Items(object, "children");
  if (!children.is_array()) Fail(source, where, "children must be an array");
  for (const auto& child : children) CheckObject(child, source, ids, depth + 1);
}

engine::Vector3 ReadVector(const json& value, const std::string& what) {
  if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() || !value[2].is_number()) {
    throw core::FormatError(what + " must be [x, y, z]");
  }
  return {ReadJsonNumber<float>(value[0]), ReadJsonNumber<float>(value[1]), ReadJsonNumber<float>(value[2])};
}

void ReadTransform(engine::Transform& transform, const json& description) {
  for (const auto& [key, value] : description.items()) {
    if (key == "position") {
      transform.SetLocalPosition(ReadVector(value, "position"));
    } else if (key == "scale") {
      transform.SetLocalScale(ReadVector(value, "scale"));
    } else if (key == "rotation") {
      // Four numbers are taken as a quaternion, in file order. Everything else goes to ReadVector,
      // which accepts exactly three numbers, so [0, 90, 0] is read as Euler degrees and a list of
      // five is refused.
      if (value.is_array() && value.size() == 4 && std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); })) {
        transform.SetLocalRotation({ReadJsonNumber<float>(value[0]), ReadJsonNumber<float>(value[1]),
                                    ReadJsonNumber<float>(value[2]), ReadJsonNumber<float>(value[3])});
      } else {
        transform.SetLocalEulerAngles(ReadVector(value, "rotation (Euler degrees or a quaternion)"));
      }
    } else {
      throw core::FormatError("unknown transform key '" + key + "'");
    }
  }
}

// The most derived exposed binding of an engine object.
const TypeBinding* BindingOf(engine::Object& object) {
  // Walks from the object's own type towards its bases and stops at the first binding that can
  // convert an engine object. A binding without fromEngineObject is passed over, and null means
  // that no type in the chain has a usable one.
  for (const engine::TypeInfo* type = &object.GetType(); type != nullptr; type = type->Base()) {
    const TypeBinding* binding = Registry::Global().FindEngineType(*type);
    if (binding != nullptr && binding->fromEngineObject != nullptr) return binding;
  }
  return nullptr;
}

// Holds the state of one build. Create or Fill must have run for the whole description before
// Finish, because only then does ids_ know the targets of forward references. If either step
// throws after Create, Abandon removes the roots made so far.
class Builder final : public SceneReader {
 public:
  Builder(const std::string& source, std::shared_ptr<const json> document) : source_(source), document_(std::move(document)) {}

  engine::Object* Resolve(const json& reference, const engine::TypeInfo& type) override {
    if (!reference.is_object() || reference.size() != 1 || !reference.contains("ref") || !reference["ref"].is_string()) {
      throw core::FormatError("a reference must be {\"ref\": \"<id>\"}");
    }
    const std::string id = reference["ref"].get<std::string>();
    const auto found = ids_.find(id);
    if (found == ids_.end()) throw core::FormatError("no object or component has the id '" + id + "'");
    engine::Object* target = found->second;
    // An id may name the wanted thing itself, or a neighbour of it: a scene object also stands for
    // its component of the wanted type, and a component also stands for the scene object it sits
    // on. With neither match the reference is refused.
    if (target->GetType().IsA(type)) return target;
    if (auto* object = dynamic_cast<engine::SceneObject*>(target)) {
      if (engine::Component* component = object->GetComponent(type)) return component;
    }
    if (auto* component = dynamic_cast<engine::Component*>(target); component != nullptr && type.IsA(engine::SceneObject::StaticType())) {
      return component->GetSceneObject();
    }
    throw core::FormatError("'" + id + "' is no " + type.Name());
  }

  engine::SceneObject* Create(const json& description, engine::SceneObject* parent, bool root) {
    engine::SceneObject* object = engine::SceneObject::Create(description.value("name", std::string("New Object")), parent);
    RecordCloneSource(*object, description);
    if (root) {
      // The root is made inactive before Fill adds components, so they do not start before their
      // fields are set. It is listed in roots_ before Fill as well, so that Abandon finds it if
      // Fill throws.
      object->SetActive(false);
      roots_.push_back({object, description.value("active", true)});
    } else {
      // A child can take its own flag at once, because the root above it is still inactive.
      object->SetActive(description.value("active", true));
    }
    Fill(description, *object);
    return object;
  }

  // Layer, transform, components and children of an object that exists already.
  void Fill(const json& description, engine::SceneObject& target) {
    engine::SceneObject* object = &target;
    const std::string where = Describe(description);
    try {
      object->SetLayer(description.value("layer", 0));
      if (description.contains("transform")) {
        try {
          ReadTransform(object->GetTransform(), description["transform"]);
        } catch (const core::FormatError& error) {
          // Transform errors name only the key, so the file and the object are added here.
          Fail(source_, where, error.what());
        }
      }
      Remember(description, object);
      for (const auto& component : Items(description, "components")) {
        engine::Component* added = object->AddComponent(component["type"].get<std::string>());
        Remember(component, added);
        // The field values wait for Finish, since they may refer to objects that do not exist yet.
        // The pointer stays valid because Items returns a reference into the document.
        pending_.push_back({added, &component, where});
      }
    } catch (const core::FormatError&) {
      throw;
    } catch (const std::exception& error) {
      Fail(source_, where, error.what());
    }
    // Children are built outside the try block, so an error in a child carries the child's name
    // and not its parent's.
    for (const auto& child : Items(description, "children")) Create(child, object, false);
  }

  // Fields, then enabled flags, then the roots' own active flags (OnCreate and OnEnabled follow).
  void Finish() {
    for (const Pending& entry : pending_) {
      const auto fields = entry.description->find("fields");
      if (fields == entry.description->end()) continue;
      const std::string where = entry.where + ", component " + (*entry.description)["type"].get<std::string>();
      const TypeBinding* binding = BindingOf(*entry.component);
      // A missing binding matters only for a component with fields; one without them was skipped
      // above and needs none.
      if (binding == nullptr) Fail(source_, where, "the component type is not exposed, so its fields cannot be set");
      try {
        // The builder passes itself as the SceneReader, whose Resolve looks up ids collected
        // during creation.
        ReadJsonFields(*binding, binding->fromEngineObject(entry.component), *fields, *this);
      } catch (const std::exception& error) {
        Fail(source_, where, error.what());
      }
    }
    // Flags are set in a second loop, after the fields of every component are in place, and the
    // roots wake last.
    for (const Pending& entry : pending_) entry.component->SetEnabled(entry.description->value("enabled", true));
    for (const auto& [object, active] : roots_) object->SetActive(active);
  }

  // Destroys what was built after a failure.
  void Abandon() {
    // Only roots are listed, since children hang below them. An object given to Fill directly is
    // not in the list, as it belongs to the caller.
    for (const auto& root : roots_) engine::Destroy(root.first);
  }

  std::vector<engine::SceneObject*> Roots() const {
    std::vector<engine::SceneObject*> roots;
    for (const auto& root : roots_) roots.push_back(root.first);
    return roots;
  }

 private:
  // The description points into the document. The text in where is kept from the owning object,
  // because a component's description does not say which object holds it.
  struct Pending {
    engine::Component* component;
    const json* description;
    std::string where;
  };

  // Copies of the object build its description again (under a builder of their own).
  void RecordCloneSource(const engine::SceneObject& object, const json& description) const {
    // The closure shares ownership of the document, so node stays valid after the SceneFile is
    // gone, and it keeps its own copy of source because Builder stores only a reference. The new
    // builder starts with an empty id map, so references inside a copy lead to the copy's own
    // objects.
    engine::SetCloneSource(object, [document = document_, node = &description, source = source_](engine::SceneObject* parent) {
      Builder builder(source, document);
      try {
        engine::SceneObject* copy = builder.Create(*node, parent, true);
        builder.Finish();
        return copy;
      } catch (...) {
        builder.Abandon();
        throw;
      }
    });
  }

  void Remember(const json& description, engine::Object* object) {
    const auto id = description.find("id");
    if (id != description.end()) ids_[id->get<std::string>()] = object;
  }

  // A reference, so the string must outlive the builder.
  const std::string& source_;
  std::shared_ptr<const json> document_;
  std::map<std::string, engine::Object*> ids_;
  // Each root with the active flag it receives at the end of Finish.
  std::vector<std::pair<engine::SceneObject*, bool>> roots_;
  std::vector<Pending> pending_;
};

}  // namespace

SceneFile SceneFile::Parse(std::string_view text, std::string source) {
  SceneFile file;
  file.source_ = std::move(source);
  json document = core::ParseJson<json>(text, file.source_);
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    Fail(file.source_, "", "expected an object with an \"objects\" array");
  }
  std::set<std::string> ids;
  for (const auto& object : document["objects"]) CheckObject(object, file.source_, ids, 1);
  // Moved to the heap only after all checks. From here on the tree is constant and stays in place,
  // which the node pointers rely on, and copies of the SceneFile share it.
  file.document_ = std::make_shared<const json>(std::move(document));
  return file;
}

SceneFile SceneFile::Load(const std::string& path) { return Parse(core::ReadFileText(path), path); }

std::vector<engine::SceneObject*> SceneFile::CreateObjects(engine::SceneObject* parent) const {
  UseCoreBindings();
  Builder builder(source_, document_);
  try {
    // All roots are created before Finish runs, so an object may refer to one in a later root.
    for (const auto& object : document_->at("objects")) builder.Create(object, parent, true);
    builder.Finish();
  } catch (...) {
    builder.Abandon();
    throw;
  }
  return builder.Roots();
}

void SceneFile::BuildInto(engine::SceneObject& root) const {
  if (document_->at("objects").size() != 1) Fail(source_, "", "a template has exactly one root object");
  UseCoreBindings();
  Builder builder(source_, document_);
  // Fill does not list the target in roots_, so Finish leaves its active flag to the caller.
  builder.Fill(document_->at("objects")[0], root);
  builder.Finish();
}

std::size_t SceneFile::RegisterScenes(const std::string& folder) {
  std::error_code error;
  std::size_t count = 0;
  // With the error code given, a folder that cannot be opened yields an empty range, and the
  // result is 0 instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string path = entry.path().string();
    // "intro.json" is registered as "intro". Only the path is captured, so the file is read and
    // checked on each load, and mistakes in it show up then.
    engine::SceneManager::Register(entry.path().stem().string(), [path](engine::Scene&) { Load(path).CreateObjects(); });
    ++count;
  }
  return count;
}

std::size_t SceneFile::RegisterBundleScenes() { return RegisterScenes(core::PathJoin(engine::Paths::BuiltInFolder(), "Scenes")); }

void SceneFile::RegisterTemplateLoader() {
  engine::AssetStore::RegisterLoader(
      engine::ObjectTemplate::kTypeName,
      [](const engine::AssetEntry& entry, std::string_view text) -> std::shared_ptr<engine::Asset> {
        // Shared ownership, because the template's build function below uses the parsed file long
        // after this loader has returned.
        auto file = std::make_shared<const SceneFile>(Parse(text, entry.file));
        const json& objects = file->document_->at("objects");
        if (objects.size() != 1) Fail(file->source_, "", "a template has exactly one root object");
        // Without a name the last part of the key is used: "ui/button" gives "button". For a key
        // without a slash, rfind returns npos and adding 1 wraps to 0, so the whole key is taken.
        const std::string name = objects[0].value("name", entry.key.substr(entry.key.rfind('/') + 1));
        // The active flag is handed over separately, because BuildInto does not apply it.
        return std::make_shared<engine::ObjectTemplate>(
            name, [file](engine::SceneObject& root) { file->BuildInto(root); }, objects[0].value("active", true));
      });
}

}  // namespace engine::lua
