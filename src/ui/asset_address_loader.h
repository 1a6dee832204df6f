// AssetAddressLoader: the scripts' front to the asset store for object templates: one by
// address, every one under an address or label, and instances that are given back through it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/asset_store.h"
#include "platform/engine/object_template.h"

namespace Halvern {

class AssetAddressLoader {
 public:
  AssetAddressLoader() = delete;

  static std::shared_ptr<engine::AssetLoad<engine::ObjectTemplate>> LoadAssetAsync(const std::string& key);
  // `callback` gets each template as it arrives.
  static std::shared_ptr<engine::AssetsLoad<engine::ObjectTemplate>> LoadTemplatesAsync(
      const std::string& key, std::function<void(std::shared_ptr<engine::ObjectTemplate>)> callback);

  // An instance that ReleaseInstance will recognise.
  static engine::SceneObject* CreateInstance(const engine::ObjectTemplate& objectTemplate, engine::SceneObject* parent);
  // Destroys an instance made by CreateInstance and returns true; false for any other object.
  static bool ReleaseInstance(engine::SceneObject* object);
};

}  // namespace Halvern
