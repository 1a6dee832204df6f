/*
 * Sets image materials by name, either through the shared MaterialFinder or from a list the caller
 * passes in.
 */
#include "mvvm/graphic_watchers.h"

#include "app/log.h"
#include "ui/small_helpers.h"

namespace Halvern::MVVM {

void ImageMaterialWatcher::OnModelChanged(std::string value) {
  if (!Target) return;
  if (value.empty()) {
    Target->material = nullptr;
    return;
  }
  MaterialFinder* finder = MaterialFinder::Instance();
  // The finder may not exist yet; the image then loses its material, just as for an unknown name.
  Target->material = finder == nullptr ? nullptr : finder->Find(value);
}

std::shared_ptr<engine::Material> PickListedMaterial(const std::vector<std::shared_ptr<engine::Material>>& list,
                                                     const std::string& name, const std::string& objectName) {
  if (list.empty()) {
    Log::Error(objectName, "没有材质球");
    return nullptr;
  }
  std::shared_ptr<engine::Material> picked;
  for (const auto& material : list) {
    // Null entries are skipped, and there is no early exit, so a later match replaces an earlier
    // one.
    if (material && material->Name() == name) picked = material;
  }
  return picked;
}

}  // namespace Halvern::MVVM
