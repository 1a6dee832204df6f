/*
 * Shows a named picture on a sprite renderer and holds the loaded picture until it is replaced,
 * cleared or the component is destroyed. Each change takes a new request number, and a finished
 * load reaches Show only if its number is still the latest.
 */
#include "battle/hud/tower_card_item.h"

#include <utility>

#include "platform/engine/ui/picture_store.h"

void TowerCardItem::OnModelChanged(const std::string& value) {
  const std::uint64_t request = ++request_;
  if (engine::SpriteRenderer* renderer = Target.Get()) renderer->sprite.clear();
  if (value.empty()) {
    ReleaseHeld();
    if (engine::SpriteRenderer* renderer = Target.Get()) renderer->SetEnabled(false);
    return;
  }
  auto done = [self = engine::Ref<TowerCardItem>(this), request, value](std::shared_ptr<engine::Sprite> loaded,
                                                                         const std::string&) {
    if (!loaded) return;
    TowerCardItem* item = self.Get();
    // If picture A is request 1 and B is request 2, a late A finds 1 != 2 and is released here,
    // since no item will hold it.
    if (item == nullptr || item->request_ != request) {
      engine::PictureStore::Release(loaded);
      return;
    }
    item->Show(value, std::move(loaded));
  };
  if (Atlas.HasKey()) {
    engine::AssetReference entry = Atlas;
    entry.subObjectName = value;
    engine::PictureStore::LoadSprite(entry, std::move(done));
  } else {
    engine::PictureStore::LoadSprite(value, std::move(done));
  }
}

void TowerCardItem::Show(const std::string& value, std::shared_ptr<engine::Sprite> loaded) {
  ReleaseHeld();
  picture_ = std::move(loaded);
  shouldRelease_ = true;
  if (engine::SpriteRenderer* renderer = Target.Get()) {
    // With an atlas the name is built as key[value], for example cards[archer].
    renderer->sprite = Atlas.HasKey() ? Atlas.key + "[" + value + "]" : value;
    renderer->SetEnabled(true);
  }
}

void TowerCardItem::ReleaseHeld() {
  if (shouldRelease_ && picture_) {
    engine::PictureStore::Release(picture_);
    picture_.reset();
  }
  // Reset even when nothing was held, so a second call releases nothing twice.
  shouldRelease_ = false;
}

void TowerCardItem::OnDestroyed() { ReleaseHeld(); }
