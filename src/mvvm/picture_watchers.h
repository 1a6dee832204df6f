// Watchers that show a picture loaded by address or from an atlas. Loads are not cancelled, but
// each one carries a request number: only the latest request may change the control, earlier
// completions give their picture back at once. Pictures the watcher loaded are given back when
// they are replaced, cleared or the watcher is destroyed; a picture placed in the scene is never
// given back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mvvm/component_watcher.h"
#include "platform/engine/asset_reference.h"
#include "platform/engine/ui/graphic.h"

namespace Halvern::MVVM {

// Control shows a Picture in its member Slot; ShowEnables: whether showing a loaded picture
// (and clearing it) enables (and disables) the control.
template <typename Control, typename Picture, std::shared_ptr<Picture> Control::*Slot, bool ShowEnables>
class PictureWatcher : public ComponentWatcher<Control>, public INotifyModelChanged<std::string> {
 public:
  engine::AssetReference Atlas;
  void OnModelChanged(std::string value) override;
  bool ShouldRelease() const { return shouldRelease_; }

 protected:
  void OnDestroyed() override { Release(); }

 private:
  void Show(std::shared_ptr<Picture> picture);
  void Release();
  bool shouldRelease_ = false;
  std::uint64_t request_ = 0;
};

class ImageWatcher final : public PictureWatcher<engine::Image, engine::Sprite, &engine::Image::sprite, true> {
  ENGINE_OBJECT_TYPE(ImageWatcher, ViewWatcher, "Halvern.MVVM.ImageWatcher")
};

class RawImageWatcher final : public PictureWatcher<engine::RawImage, engine::Texture, &engine::RawImage::texture, false> {
  ENGINE_OBJECT_TYPE(RawImageWatcher, ViewWatcher, "Halvern.MVVM.RawImageWatcher")
};

}  // namespace Halvern::MVVM
