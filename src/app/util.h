// Static helpers for paths, file digests, version strings and component look-ups.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"

namespace Halvern {

class Util {
 public:
  Util() = delete;

  // filePath relative to the directory startPath, both made absolute first ("\" counts as "/").
  // "/a/b/c/d.txt" against "/a/b" is "c/d.txt"; against "/a/x" it is "../b/c/d.txt"; a prefix
  // only counts at a directory boundary; equal paths give "".
  static std::string MakeRelativePath(std::string_view filePath, std::string_view startPath);

  // MD5 of the whole file as 32 lower-case hex digits; throws core::IoError if unreadable.
  static std::string FileMD5(const std::string& fileName);

  // Negative, zero or positive as v1 is older than, equal to or newer than v2. Versions are
  // two to four dot-separated non-negative integers; an absent component sorts before any
  // present one (1.2 < 1.2.0). Text that does not parse throws core::FormatError.
  static int VersionCompare(std::string_view v1, std::string_view v2);

  // The first component of the type (or derived from it) on the object, or on the component's
  // object. Stores it (or null) in result and returns whether one was found; a null object or
  // component finds nothing.
  template <typename T>
  static bool TryGetComponent(const engine::Component* component, T*& result) {
    return TryGetComponent(component == nullptr ? nullptr : component->GetSceneObject(), result);
  }
  template <typename T>
  static bool TryGetComponent(const engine::SceneObject* object, T*& result) {
    result = object == nullptr ? nullptr : object->GetComponent<T>();
    return result != nullptr;
  }
  static bool TryGetComponent(const engine::SceneObject* object, const engine::TypeInfo& type,
                              engine::Component*& result);
  static bool TryGetComponent(const engine::Component* component, const engine::TypeInfo& type,
                              engine::Component*& result);
};

}  // namespace Halvern
