// The stacking mark of buff row 21: the carrier's view has children "buff1" up to
// "buff<max>", and the one of the current stack count is shown.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/buffs/buff_action.h"
#include "core/list.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class YinJiBuff : public BuffAction {
 public:
  static constexpr std::int32_t kMarkBuffId = 21;

  // Takes the maximum from row 21 as it is now and finds the mark objects under the view.
  YinJiBuff(const std::shared_ptr<Buff>& buff_, std::shared_ptr<BuffAttr> buffAttr_);

  // Mark i + 1 at index i; none where the view lacks that child.
  core::List<engine::Ref<engine::SceneObject>> overlayEffs;
  std::int32_t maxOverlayCount = 0;

  void Create() override;
  void Destroy() override;
  void AddOverlay() override;

  // Shows mark n alone; 0 hides them all.
  void ShowOverlay(std::int32_t n);
};
