/*
 * Reads the view's text from the content packages, parses it and creates its objects; a missing
 * file or an empty result throws an error naming the path.
 */
#include "mvvm/view_loader.h"

#include <stdexcept>

#include "package/package_loader.h"
#include "platform/lua/scene_file.h"

namespace Halvern::MVVM {

engine::SceneObject* ViewLoader::Load(const std::string& path, engine::SceneObject* parent) {
  const auto text = PackageLoader::ReadAllText(path);
  if (!text) throw std::runtime_error("view '" + path + "' is not in the content packages");
  const auto roots = engine::lua::SceneFile::Parse(*text, path).CreateObjects(parent);
  if (roots.empty()) throw std::runtime_error("view '" + path + "' describes no object");
  // Further roots have been created as well.
  return roots.front();
}

}  // namespace Halvern::MVVM
