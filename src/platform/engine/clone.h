// Cloning: deep copies of scene objects. A clone gets the original's name, active flag, layer,
// local placement, a copy of each component (with its field values, through the component
// type's copy constructor) and clones of all children, in order. Engine state is not copied:
// a cloned component has no routines, has not woken, and wakes like any new component once
// its object is active. References a component holds (Refs, pointers) are copied as they
// are. Component types without a copy constructor cannot be cloned.
#pragma once

namespace engine {

class SceneObject;

// Copies the original's layer, local rotation and scale, components and children into target
// (an existing object, usually inactive so that nothing wakes before its fields are set). The
// target keeps its own name, position, parent and active flag. Throws std::invalid_argument,
// naming the object and the type, when a component cannot be cloned; what was added by then
// stays on target (the caller destroys it). Cloning an object into itself or into one of its
// descendants is refused the same way.
void CloneInto(const SceneObject& original, SceneObject& target);

// A new object cloned from the original, as the last child of parent (or a root object where
// SceneObject::Create puts one), with the original's local position and active flag. Built
// while inactive, so its components wake with their fields already copied. On failure the
// half-built clone is destroyed and the error rethrown.
SceneObject* Clone(const SceneObject& original, SceneObject* parent = nullptr);

}  // namespace engine
