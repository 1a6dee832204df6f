// Scene and template files: JSON descriptions of scene objects (name, active flag, layer,
// transform, children) and their components with field values, set through the type registry
// (so any exposed component with file-readable fields can be placed), including references to
// other objects and components of the same file. The format is in docs/formats.md.
//
// Building takes two passes so that references can point forward and every component sees
// its field values in OnCreate: objects and components are created under inactive roots, fields
// are assigned, then the roots take their own active flags. A failure destroys what was built
// and throws core::FormatError naming the file and the object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/scene_object.h"

namespace engine::lua {

class SceneFile {
 public:
  // Checks the structure (objects, components, ids); field values are checked when built.
  static SceneFile Parse(std::string_view text, std::string source);
  static SceneFile Load(const std::string& path);

  // Builds the file's root objects (as children of parent, or as roots of the scene being
  // built or the active scene) and returns them in file order. Templates are instantiated by
  // building their description again, as often as needed.
  std::vector<engine::SceneObject*> CreateObjects(engine::SceneObject* parent = nullptr) const;
  // Fills an existing, inactive object from the file's one root description (its components,
  // fields, children, layer and transform); the caller activates it.
  void BuildInto(engine::SceneObject& root) const;

  const std::string& Source() const { return source_; }

  // Registers a scene factory with the SceneManager for every "<name>.json" in the folder
  // (read when the scene loads); returns how many.
  static std::size_t RegisterScenes(const std::string& folder);
  // The scenes of the application bundle's "Scenes" folder.
  static std::size_t RegisterBundleScenes();
  // Makes template files the loader of the asset store's "ObjectTemplate" assets: a file with
  // one root object becomes a template named after it, with its active flag.
  static void RegisterTemplateLoader();

 private:
  std::shared_ptr<const nlohmann::json> document_;
  std::string source_;
};

}  // namespace engine::lua
