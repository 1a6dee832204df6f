/*
 * Looks up the key's text, asks the picture store for the sprite of that name and installs it when
 * the load completes. shouldRelease_ marks the sprite as one taken from the store, so Release
 * leaves a picture set in the scene untouched. Disabling only ends the subscription; the picture
 * is held until destruction, a missing text or a replacement.
 */
#include "locale/localize_image.h"

#include "locale/localization.h"
#include "platform/engine/ui/picture_store.h"

namespace Halvern {

void LocalizeImage::OnCreate() { image_ = GetComponent<engine::Image>(); }

void LocalizeImage::SetKey(std::string key) {
  if (key == key_) return;
  key_ = std::move(key);
  Refresh();
}

void LocalizeImage::Refresh() {
  if (Localization::Ready()) LocalizeNow();
}

void LocalizeImage::LocalizeNow() {
  const std::optional<std::string> value = Localization::Get(key_);
  if (!value || value->empty()) {
    Release();
    return;
  }
  if (*value == lastValue_) return;
  lastValue_ = *value;
  auto done = [self = engine::Ref<LocalizeImage>(this)](std::shared_ptr<engine::Sprite> sprite, const std::string&) {
    if (!sprite) return;  // a failed load leaves the image as it was
    LocalizeImage* component = self.Get();
    if (component == nullptr) return engine::PictureStore::Release(sprite);
    // The old picture goes back only now, so it stays visible while the new one loads.
    component->Release();
    // Without an Image control nothing would hold the new sprite, so it goes straight back.
    if (!component->image_) return engine::PictureStore::Release(sprite);
    component->image_->sprite = std::move(sprite);
    component->shouldRelease_ = true;
  };
  if (!Atlas.HasKey()) {
    engine::PictureStore::LoadSprite(*value, std::move(done));
  } else {
    Atlas.subObjectName = *value;
    engine::PictureStore::LoadSprite(Atlas, std::move(done));
  }
}

void LocalizeImage::Release() {
  if (!shouldRelease_ || !image_ || !image_->sprite) return;
  engine::PictureStore::Release(image_->sprite);
  image_->sprite = nullptr;
  shouldRelease_ = false;
}

void LocalizeImage::OnEnabled() {
  subscription_ = Localization::OnLanguageChanged.Add([this] { LocalizeNow(); });
  Refresh();
}

void LocalizeImage::OnDisabled() {
  if (subscription_) Localization::OnLanguageChanged.Remove(*subscription_);
  subscription_.reset();
}

void LocalizeImage::OnDestroyed() {
  OnDisabled();
  Release();
}

}  // namespace Halvern
