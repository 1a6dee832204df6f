// PictureStore: the interface's front to the asset store for pictures that are handed out and
// given back. An address "key" names a Sprite (or Texture) asset; "key[name]" names the picture
// `name` inside the atlas `key`; an atlas reference with a sub-object name does the same. Every
// picture delivered counts as one hold until it is given back with Release, so leaks and double
// releases show. Completions run on the main thread, the next frame at the earliest.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/asset_reference.h"
#include "platform/engine/ui/picture_assets.h"

namespace engine {

class PictureStore {
 public:
  // Called once: with the picture on success, with null and the reason on failure.
  template <typename Picture>
  using Done = std::function<void(std::shared_ptr<Picture> picture, const std::string& error)>;

  PictureStore() = delete;

  static void LoadSprite(const std::string& address, Done<Sprite> done);
  static void LoadSprite(const AssetReference& atlas, Done<Sprite> done);
  static void LoadTexture(const std::string& address, Done<Texture> done);
  static void LoadTexture(const AssetReference& atlas, Done<Texture> done);

  // Gives a delivered picture back; a picture with no hold left is a console error.
  static void Release(const std::shared_ptr<Asset>& picture);
  // Deliveries not yet given back, for one picture and for all.
  static int Holds(const Asset& picture);
  static int TotalHolds();
  // Releases since the last Reset.
  static std::int64_t ReleaseCount();
  static void Reset();
};

}  // namespace engine
