/*
 * Shows a stack count by switching on one of several prepared child objects of the carrier's view.
 * The constructor looks the children up once; Create, AddOverlay and Destroy then only toggle them
 * through ShowOverlay.
 */
#include "battle/buffs/yin_ji_buff.h"

#include <string>
#include <utility>

#include "battle/buffs/buff.h"
#include "battle/battle.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"
#include "table/config.h"

YinJiBuff::YinJiBuff(const std::shared_ptr<Buff>& buff_, std::shared_ptr<BuffAttr> buffAttr_)
    : BuffAction(buff_, std::move(buffAttr_)) {
  if (buff_) {
    if (const auto& row = buff_->Owner()->Tables().GetBuffById(kMarkBuffId)) maxOverlayCount = row->MaxOverlayCount;
  }
  engine::SceneObject* node = nullptr;
  if (auto carrier = unit.lock()) {
    if (UnitView* view = carrier->view.Get()) node = view->GetSceneObject();
  }
  for (std::int32_t i = 1; i <= maxOverlayCount; ++i) {
    // An entry is added even when no child is found, so that index and mark number stay in step:
    // with a maximum of 3, buff1 to buff3 sit at 0 to 2.
    overlayEffs.Add(node != nullptr ? node->Find("buff" + std::to_string(i)) : nullptr);
  }
}

void YinJiBuff::ShowOverlay(std::int32_t n) {
  for (std::size_t i = 0; i < overlayEffs.Count(); ++i) {
    // For n = 2 only index 1 is switched on; a number above the maximum matches none and hides
    // them all.
    if (engine::SceneObject* mark = overlayEffs[i].Get()) mark->SetActive(static_cast<std::int32_t>(i) + 1 == n);
  }
}

void YinJiBuff::Create() {
  if (auto owner = buff.lock()) ShowOverlay(owner->overlayCount);
  BuffAction::Create();
}

void YinJiBuff::Destroy() {
  ShowOverlay(0);
  BuffAction::Destroy();
}

void YinJiBuff::AddOverlay() {
  // Shows the count as it stands now, so the buff must have raised it before this call.
  if (auto owner = buff.lock()) ShowOverlay(owner->overlayCount);
  BuffAction::AddOverlay();
}
