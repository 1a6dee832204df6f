/*
 * Turns small JSON records into picture assets. A registered loader parses the record first, then
 * reads the optional fields through shared helpers, which return a default for a missing field and
 * throw a FormatError naming the file for a malformed one. Atlases are filled from lists of names
 * and later searched by name.
 */
#include "platform/engine/ui/picture_assets.h"

#include <nlohmann/json.hpp>

#include "core/errors.h"
#include "platform/engine/asset_store.h"

namespace engine {

namespace {

using nlohmann::json;

// Pictures and atlases are small records; anything past these limits is not a picture record.
constexpr std::size_t kMaxRecordBytes = 1 << 20;
constexpr std::size_t kMaxAtlasEntries = 4096;
constexpr int kMaxPictureSide = 16384;

// "ui/icons/coin" gives "coin"; a key without a slash comes back whole.
std::string LastSegment(const std::string& key) {
  const auto slash = key.rfind('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

json ParseRecord(const AssetEntry& entry, std::string_view text) {
  if (text.size() > kMaxRecordBytes) throw core::FormatError(entry.file + ": a picture record is at most 1 MiB");
  // With exceptions turned off, malformed text yields a discarded value, so bad syntax and a
  // non-object root both end in the same FormatError.
  json record = json::parse(text, nullptr, false);
  if (record.is_discarded() || !record.is_object()) throw core::FormatError(entry.file + ": expected a JSON object");
  return record;
}

std::string NameOf(const AssetEntry& entry, const json& record) {
  const auto name = record.find("name");
  if (name == record.end()) return LastSegment(entry.key);
  if (!name->is_string() || name->get<std::string>().empty()) throw core::FormatError(entry.file + ": name must be a non-empty string");
  return name->get<std::string>();
}

int SideOf(const AssetEntry& entry, const json& record, const char* key) {
  const auto side = record.find(key);
  if (side == record.end()) return 0;
  // The type is tested first, since reading a non-number would throw the JSON library's own error
  // instead. The range is checked in 64 bits before narrowing: 4294967360 would otherwise pass as
  // 64 in a 32-bit int.
  if (!side->is_number_integer() || side->get<std::int64_t>() < 0 || side->get<std::int64_t>() > kMaxPictureSide) {
    throw core::FormatError(entry.file + ": " + key + " must be an integer from 0 to 16384");
  }
  return side->get<int>();
}

std::vector<std::string> NamesOf(const AssetEntry& entry, const json& record, const char* key) {
  std::vector<std::string> names;
  const auto list = record.find(key);
  if (list == record.end()) return names;
  if (!list->is_array() || list->size() > kMaxAtlasEntries) {
    throw core::FormatError(entry.file + ": " + key + " must be an array of at most 4096 names");
  }
  for (const auto& name : *list) {
    if (!name.is_string() || name.get<std::string>().empty()) throw core::FormatError(entry.file + ": " + key + " holds a non-name");
    names.push_back(name.get<std::string>());
  }
  return names;
}

template <typename Picture>
std::shared_ptr<Asset> LoadPicture(const AssetEntry& entry, std::string_view text) {
  const json record = ParseRecord(entry, text);
  return std::make_shared<Picture>(NameOf(entry, record), SideOf(entry, record, "width"), SideOf(entry, record, "height"));
}

}  // namespace

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
  // std::move is only a cast here: the pointer is emptied by the assignment itself, after Name()
  // has supplied the key.
  if (sprite) sprites_[sprite->Name()] = std::move(sprite);
}

void SpriteAtlas::Add(std::shared_ptr<Texture> texture) {
  if (texture) textures_[texture->Name()] = std::move(texture);
}

// The map's transparent comparison lets a string_view be looked up without building a string.
std::shared_ptr<Sprite> SpriteAtlas::FindSprite(std::string_view name) const {
  const auto found = sprites_.find(name);
  return found == sprites_.end() ? nullptr : found->second;
}

std::shared_ptr<Texture> SpriteAtlas::FindTexture(std::string_view name) const {
  const auto found = textures_.find(name);
  return found == textures_.end() ? nullptr : found->second;
}

void RegisterPictureLoaders() {
  AssetStore::RegisterLoader(Sprite::kTypeName, LoadPicture<Sprite>);
  AssetStore::RegisterLoader(Texture::kTypeName, LoadPicture<Texture>);
  AssetStore::RegisterLoader(Material::kTypeName, [](const AssetEntry& entry, std::string_view text) -> std::shared_ptr<Asset> {
    return std::make_shared<Material>(NameOf(entry, ParseRecord(entry, text)));
  });
  AssetStore::RegisterLoader(SpriteAtlas::kTypeName, [](const AssetEntry& entry, std::string_view text) -> std::shared_ptr<Asset> {
    const json record = ParseRecord(entry, text);
    auto atlas = std::make_shared<SpriteAtlas>(NameOf(entry, record));
    // Pictures made from an atlas list carry only a name, so their width and height are 0. A
    // repeated name leaves one entry, the last.
    for (auto& name : NamesOf(entry, record, "sprites")) atlas->Add(std::make_shared<Sprite>(name));
    for (auto& name : NamesOf(entry, record, "textures")) atlas->Add(std::make_shared<Texture>(name));
    return atlas;
  });
}

}  // namespace engine
