// LocalizeImage: shows the picture whose name is the text of a key in the Image control of its
// scene object, and follows language changes while enabled. The text is a picture address, or
// with an Atlas set, a sprite name inside that atlas. A key without text gives back the picture
// this component loaded and shows none. Loads are not cancelled; a completion that arrives
// after the component is gone gives its picture back at once.
//
// lastValue_ is kept when a missing key releases the picture, so the same name coming back is
// not loaded again (the picture stays released until another name is requested).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/event.h"
#include "platform/engine/asset_reference.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/graphic.h"

namespace Halvern {

class LocalizeImage final : public engine::Component {
  ENGINE_OBJECT_TYPE(LocalizeImage, engine::Component, "Halvern.LocalizeImage")

 public:
  engine::AssetReference Atlas;

  const std::string& Key() const { return key_; }
  // Refreshes only when the key changes.
  void SetKey(std::string key);
  // The picture now; nothing while no language is loaded.
  void Refresh();
  // Whether the image shows a picture this component loaded.
  bool ShouldRelease() const { return shouldRelease_; }

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void LocalizeNow();
  void Release();

  engine::Ref<engine::Image> image_;
  bool shouldRelease_ = false;
  std::string lastValue_;
  std::string key_;
  std::optional<core::Event<>::Id> subscription_;
};

}  // namespace Halvern
