// Copies of scene objects, for views that grow lists from a template child. An object built
// from a description (scene and template files record one for every object they build) is
// copied by building that description again, so the copy has every component with its field
// values and references inside the copied subtree. An object without a recorded description is
// copied structurally: name, layer, active flag, placement, children and components of the same
// types, but with default field values (a console warning says so).
#pragma once

#include <functional>

#include "platform/engine/scene_object.h"

namespace engine {

// Builds a fresh copy as the last child of parent (or as a root object) and returns it; the
// copy may be left inactive, CloneObject gives it the source's active flag.
using CloneBuilder = std::function<SceneObject*(SceneObject* parent)>;

void SetCloneSource(const SceneObject& object, CloneBuilder builder);
bool HasCloneSource(const SceneObject& object);

// A copy of source as the last child of parent, with the source's name, layer, local placement
// and active flag.
SceneObject* CloneObject(const SceneObject& source, SceneObject* parent);

}  // namespace engine
