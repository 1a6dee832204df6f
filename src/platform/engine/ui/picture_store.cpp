/*
 * Resolves picture addresses through the asset store and counts what was handed out. Both load
 * paths wait for the store's completion and then end in Deliver, which adds a hold before the
 * caller sees the picture; failures reach the same callback with null and leave the counts alone.
 * Release undoes one hold. The counts are shared by the whole process and have no lock.
 */
#include "platform/engine/ui/picture_store.h"

#include <map>

#include "platform/engine/asset_store.h"
#include "platform/engine/console.h"

namespace engine {

namespace {

// total is the sum of holds, so the two must change together. The map is keyed by address and does
// not keep a picture alive.
struct Counts {
  std::map<const Asset*, int> holds;
  int total = 0;
  std::int64_t releases = 0;
};

Counts& State() {
  static Counts counts;
  return counts;
}

template <typename Picture>
void Deliver(std::shared_ptr<Picture> picture, const PictureStore::Done<Picture>& done) {
  // Counted before the callback runs, so done may call Release at once.
  ++State().holds[picture.get()];
  ++State().total;
  done(std::move(picture), {});
}

template <typename Picture>
std::shared_ptr<Picture> FindIn(const SpriteAtlas& atlas, const std::string& name) {
  if constexpr (std::is_same_v<Picture, Sprite>) {
    return atlas.FindSprite(name);
  } else {
    return atlas.FindTexture(name);
  }
}

template <typename Picture>
void LoadFromAtlas(const std::string& key, const std::string& name, PictureStore::Done<Picture> done) {
  auto load = AssetStore::Load<SpriteAtlas>(key);
  // Key and name are captured by copy because the callback runs after this function has returned.
  load->OnCompleted([key, name, done = std::move(done)](PendingOperation& operation) {
    auto& atlas = static_cast<AssetLoad<SpriteAtlas>&>(operation);
    if (!atlas.Succeeded()) return done(nullptr, atlas.Error());
    auto picture = FindIn<Picture>(*atlas.Result(), name);
    if (!picture) return done(nullptr, "atlas '" + key + "' has no picture '" + name + "'");
    Deliver(std::move(picture), done);
  });
}

template <typename Picture>
void LoadByAddress(const std::string& address, PictureStore::Done<Picture> done) {
  const auto open = address.find('[');
  // In "ui/icons[coin]" the bracket is at 8 and the length is 14, so the key is the first 8
  // characters and the name the 4 (14 - 8 - 2) from position 9.
  if (open != std::string::npos && address.back() == ']') {
    return LoadFromAtlas<Picture>(address.substr(0, open), address.substr(open + 1, address.size() - open - 2), std::move(done));
  }
  auto load = AssetStore::Load<Picture>(address);
  load->OnCompleted([done = std::move(done)](PendingOperation& operation) {
    auto& picture = static_cast<AssetLoad<Picture>&>(operation);
    if (!picture.Succeeded()) return done(nullptr, picture.Error());
    Deliver(picture.Result(), done);
  });
}

}  // namespace

void PictureStore::LoadSprite(const std::string& address, Done<Sprite> done) { LoadByAddress<Sprite>(address, std::move(done)); }

void PictureStore::LoadSprite(const AssetReference& atlas, Done<Sprite> done) {
  LoadFromAtlas<Sprite>(atlas.key, atlas.subObjectName, std::move(done));
}

void PictureStore::LoadTexture(const std::string& address, Done<Texture> done) {
  LoadByAddress<Texture>(address, std::move(done));
}

void PictureStore::LoadTexture(const AssetReference& atlas, Done<Texture> done) {
  LoadFromAtlas<Texture>(atlas.key, atlas.subObjectName, std::move(done));
}

void PictureStore::Release(const std::shared_ptr<Asset>& picture) {
  if (!picture) return;
  auto found = State().holds.find(picture.get());
  if (found == State().holds.end() || found->second <= 0) {
    ConsoleWrite(ConsoleType::Error, "picture '" + picture->Name() + "' released more often than it was loaded");
    return;
  }
  // The entry goes at zero, so the map holds only pictures still out.
  if (--found->second == 0) State().holds.erase(found);
  --State().total;
  ++State().releases;
}

int PictureStore::Holds(const Asset& picture) {
  const auto found = State().holds.find(&picture);
  return found == State().holds.end() ? 0 : found->second;
}

int PictureStore::TotalHolds() { return State().total; }

std::int64_t PictureStore::ReleaseCount() { return State().releases; }

// Forgets outstanding holds too: releasing a picture delivered earlier is then reported as an
// error.
void PictureStore::Reset() { State() = Counts{}; }

}  // namespace engine
