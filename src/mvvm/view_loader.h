// ViewLoader: builds a view from a scene file in the content packages ("Views/Shop.json"), so
// that scripts can open views the designers made. The file is checked like any scene file; a
// missing or broken file is an error naming it, and nothing is left half built.
#pragma once

#include <string>

#include "platform/engine/scene_object.h"

namespace Halvern::MVVM {

class ViewLoader {
 public:
  ViewLoader() = delete;
  // The view's root object (the file's first), under parent or as a root object.
  static engine::SceneObject* Load(const std::string& path, engine::SceneObject* parent);
};

}  // namespace Halvern::MVVM
