// AssetReference: a field that names an asset of the asset store by key, set in scenes and
// templates ("bgmAssetRef": "Audio/MainTheme"). A value: copying it copies the key.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/asset_store.h"

namespace engine {

struct AssetReference {
  std::string key;
  // A picture inside the referenced atlas, for loads through the reference (empty: none).
  std::string subObjectName{};

  // A reference that names something (it may still fail to load).
  bool HasKey() const { return !key.empty(); }

  // Starts loading the asset; an empty key fails the operation on the next frame.
  template <typename T>
  std::shared_ptr<AssetLoad<T>> Load() const {
    return AssetStore::Load<T>(key);
  }

  bool operator==(const AssetReference&) const = default;
};

}  // namespace engine
