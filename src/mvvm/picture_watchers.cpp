/*
 * Loads a picture by address or atlas name and shows it in a control. OnModelChanged starts the
 * load, and its completion calls Show, which gives back the previous picture through Release
 * before storing the new one. The request number and shouldRelease_ together decide which pictures
 * are given back.
 */
#include "mvvm/picture_watchers.h"

#include "platform/engine/ui/picture_store.h"

namespace Halvern::MVVM {

namespace {

template <typename Picture, typename Source>
void LoadPicture(const Source& source, engine::PictureStore::Done<Picture> done) {
  if constexpr (std::is_same_v<Picture, engine::Sprite>) {
    engine::PictureStore::LoadSprite(source, std::move(done));
  } else {
    engine::PictureStore::LoadTexture(source, std::move(done));
  }
}

}  // namespace

template <typename Control, typename Picture, std::shared_ptr<Picture> Control::*Slot, bool ShowEnables>
void PictureWatcher<Control, Picture, Slot, ShowEnables>::OnModelChanged(std::string value) {
  // Counted up before the empty check, so clearing also outdates loads still under way.
  const std::uint64_t request = ++request_;
  if (value.empty()) {
    Release();
    if (ShowEnables && this->Target) this->Target->SetEnabled(false);
    return;
  }
  // Holds a Ref, as the watcher may be destroyed before the load completes.
  auto done = [self = engine::Ref<PictureWatcher>(this), request](std::shared_ptr<Picture> picture, const std::string&) {
    if (!picture) return;  // a failed load leaves the control as it was
    PictureWatcher* watcher = self.Get();
    if (watcher == nullptr || watcher->request_ != request) return engine::PictureStore::Release(picture);
    watcher->Show(std::move(picture));
  };
  // The bracket form addresses a picture inside a sprite sheet.
  if (!Atlas.HasKey() || value.find('[') != std::string::npos) {
    LoadPicture<Picture>(value, std::move(done));
  } else {
    Atlas.subObjectName = value;
    LoadPicture<Picture>(Atlas, std::move(done));
  }
}

template <typename Control, typename Picture, std::shared_ptr<Picture> Control::*Slot, bool ShowEnables>
void PictureWatcher<Control, Picture, Slot, ShowEnables>::Show(std::shared_ptr<Picture> picture) {
  if (!this->Target) return engine::PictureStore::Release(picture);
  // Must run before the slot is overwritten, and before shouldRelease_ is first set, so that a
  // picture placed in the scene is not released.
  Release();
  (*this->Target).*Slot = std::move(picture);
  if (ShowEnables) this->Target->SetEnabled(true);
  shouldRelease_ = true;
}

template <typename Control, typename Picture, std::shared_ptr<Picture> Control::*Slot, bool ShowEnables>
void PictureWatcher<Control, Picture, Slot, ShowEnables>::Release() {
  if (!shouldRelease_ || !this->Target) return;
  std::shared_ptr<Picture>& shown = (*this->Target).*Slot;
  if (!shown) return;
  engine::PictureStore::Release(shown);
  // An emptied slot makes a second Release do nothing.
  shown = nullptr;
}

// The member templates are defined in this source file, so each new control and picture pair needs
// its own instantiation here to link.
template class PictureWatcher<engine::Image, engine::Sprite, &engine::Image::sprite, true>;
template class PictureWatcher<engine::RawImage, engine::Texture, &engine::RawImage::texture, false>;

}  // namespace Halvern::MVVM
