// The interface's picture records (sprite, texture, material, atlas) through their asset loaders.
// The first byte picks the kind, the rest is the record's text; a loaded picture has a name and
// sides within the accepted range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/errors.h"
#include "fuzz_input.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/ui/picture_assets.h"

namespace {

template <typename Picture>
void CheckPicture(const std::shared_ptr<engine::Asset>& asset) {
  const auto picture = std::dynamic_pointer_cast<Picture>(asset);
  if (!picture || picture->Width() < 0 || picture->Width() > 16384 || picture->Height() < 0 || picture->Height() > 16384) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (engine::RegisterPictureLoaders(), true);
  (void)registered;
  if (size == 0) return 0;
  static const char* const kKinds[] = {engine::Sprite::kTypeName, engine::Texture::kTypeName, engine::Material::kTypeName,
                                       engine::SpriteAtlas::kTypeName};
  const char* kind = kKinds[data[0] % 4];
  const engine::AssetEntry entry{"UI/Icons/coin", kind, "UI/Icons/coin.json", {}};
  const auto loader = engine::AssetStore::LoaderOf(kind);
  if (!loader) std::abort();
  try {
    const auto asset = loader(entry, fuzz::Text(data + 1, size - 1));
    if (!asset || asset->Name().empty()) std::abort();
    if (kind == engine::Sprite::kTypeName) CheckPicture<engine::Sprite>(asset);
    if (kind == engine::Texture::kTypeName) CheckPicture<engine::Texture>(asset);
  } catch (const core::FormatError&) {
  }
  return 0;
}
