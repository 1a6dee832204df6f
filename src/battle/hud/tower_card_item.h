// TowerCardItem: the picture of a tower card, loaded by name through the picture store, from
// the atlas when one is set. Only the latest request is shown: a load that completes after a
// newer request (or after the component is gone) is given back unseen, and the picture shown
// is given back when it is replaced, cleared or the component is destroyed. A failed load
// changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/asset_reference.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/ui/picture_assets.h"

class TowerCardItem final : public engine::Component {
  ENGINE_OBJECT_TYPE(TowerCardItem, engine::Component, "TowerCardItem")

 public:
  engine::Ref<engine::SpriteRenderer> Target;
  engine::AssetReference Atlas;

  void OnModelChanged(const std::string& value);

  // The picture shown, loaded by this component (null when none).
  const std::shared_ptr<engine::Sprite>& Picture() const { return picture_; }
  bool ShouldRelease() const { return shouldRelease_; }

 protected:
  void OnDestroyed() override;

 private:
  void ReleaseHeld();
  void Show(const std::string& value, std::shared_ptr<engine::Sprite> loaded);

  bool shouldRelease_ = false;
  std::shared_ptr<engine::Sprite> picture_;
  // Numbers the requests, so a completion knows whether it is still the latest.
  std::uint64_t request_ = 0;
};
