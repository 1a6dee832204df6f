/*
 * Decides what a new buff does to those already on the unit and keeps the view's effects matching
 * the list. Additions and the Update that drops dead buffs both end in RefreshEffect, which
 * collects the wanted effects, diffs them against effectList and patches only the difference.
 * effectList also remembers which scene object each shown model was attached as, so that a later
 * removal can return that very object. Buffs ended by RemoveBuff or a replacement stay listed
 * until Update clears them out.
 */
#include "battle/buffs/buff_mgr.h"

#include <algorithm>
#include <string>

#include "battle/buffs/buff.h"
#include "battle/buffs/buff_args.h"
#include "battle/buffs/buff_effect.h"
#include "battle/battle.h"
#include "battle/buffs/yin_ji_buff.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"
#include "table/config.h"

namespace {

UnitView* ViewOf(const std::shared_ptr<Unit>& unit) { return unit ? unit->view.Get() : nullptr; }

// The object an equal entry of list attached, if any.
engine::Ref<engine::SceneObject> AttachedIn(const core::List<EffectInfo>& list, const EffectInfo& info) {
  for (const EffectInfo& entry : list) {
    if (entry == info && entry.attached) return entry.attached;
  }
  return nullptr;
}

}  // namespace

BuffMgr::BuffMgr(const std::shared_ptr<Unit>& unit_) : unit(unit_) {
  if (unit_) battle = unit_->battle;
}

std::shared_ptr<Unit> BuffMgr::Owner() const { return unit.lock(); }

std::shared_ptr<Buff> BuffMgr::AddBuff(const std::shared_ptr<Unit>& source, const std::shared_ptr<BuffArgs>& buffArgs) {
  const std::shared_ptr<Unit> owner = Owner();
  // A dead unit's view is back in the pool: an effect put on it would show on its next user.
  if (!owner || owner->IsDead() || !buffArgs) return nullptr;
  const std::shared_ptr<BuffDefine> def = owner->Owner()->Tables().GetBuffById(buffArgs->id);
  if (!def) return nullptr;
  const auto current = buffs;
  for (std::size_t i = 0; i < current.Count(); ++i) {
    const std::shared_ptr<Buff> b = current[i];
    // A buff belongs to the new row's group only when both AddRule and BuffType match; the first
    // live match settles the outcome, as every case below returns.
    if (!b || b->IsDead() || b->buffDef->AddRule != def->AddRule || b->buffDef->BuffType != def->BuffType) continue;
    switch (def->AddRule) {
      case AddRule::Replace:
        // Equal priorities replace: an old 2 gives way to a new 2, while an old 3 refuses it.
        if (b->buffDef->Priority > def->Priority) return nullptr;
        // The ended buff is still in the list during the refresh in AddNewBuff, and Collect counts
        // dead buffs, so its effects can stay until the next Update.
        b->Destroy();
        return AddNewBuff(source, buffArgs);
      case AddRule::Overlay:
        b->AddOverlay();
        return b;
      case AddRule::ResetTime:
        b->ResetTime();
        return b;
    }
  }
  return AddNewBuff(source, buffArgs);
}

std::shared_ptr<Buff> BuffMgr::AddNewBuff(const std::shared_ptr<Unit>& source,
                                          const std::shared_ptr<BuffArgs>& buffArgs) {
  auto buff = Buff::Create(Owner(), source, buffArgs);
  buffs.Add(buff);
  RefreshEffect();
  return buff;
}

std::shared_ptr<Buff> BuffMgr::GetBuff(std::int32_t buffId) const {
  for (const auto& buff : buffs) {
    if (buff && buff->buffDef->Id == buffId) return buff;
  }
  return nullptr;
}

void BuffMgr::RemoveBuff(std::int32_t buffId) {
  const auto current = buffs;
  for (std::size_t i = 0; i < current.Count(); ++i) {
    if (const auto buff = current[i]; buff && buff->buffDef->Id == buffId) buff->Destroy();
  }
}

void BuffMgr::Update() {
  const std::size_t before = buffs.Count();
  buffs.RemoveAll([](const std::shared_ptr<Buff>& buff) { return !buff || buff->IsDead(); });
  // Without a dropped buff the effects are not collected again, which keeps the usual Update
  // cheap.
  if (buffs.Count() != before) RefreshEffect();
}

void BuffMgr::RefreshEffect() {
  BuffEffect::CollectInto(buffs, collected_);
  // The same effects as shown: the diff would be empty, and the shown list keeps its objects.
  if (effectList && std::equal(collected_.begin(), collected_.end(), effectList->begin(), effectList->end())) return;
  core::List<EffectInfo> fresh(std::move(collected_));
  // A moved-from vector has no specified content; clearing it gives the next collection a known
  // empty start.
  collected_.clear();
  core::List<EffectInfo> diff = BuffEffect::Diff(effectList ? &*effectList : nullptr, fresh);
  // Patch writes the objects it attaches into diff, and the loop below reads them from there.
  BuffEffect::Patch(ViewOf(Owner()), diff);
  // Each shown model keeps the object it was attached as: new ones from the diff, kept ones
  // from the last list.
  for (EffectInfo& info : fresh) {
    if (info.effectType != EffectType::AttachModel) continue;
    info.attached = AttachedIn(diff, info);
    if (!info.attached && effectList) info.attached = AttachedIn(*effectList, info);
  }
  // Replaced only now, because the loop above still looks up kept models in the old list.
  effectList = std::move(fresh);
}

void BuffMgr::ClearBuffEffect() {
  const std::shared_ptr<Unit> owner = Owner();
  UnitView* view = ViewOf(owner);
  // Compared with an empty list, every shown effect comes out as Remove; before the first refresh
  // there is nothing to take off.
  core::List<EffectInfo> diff = BuffEffect::Diff(effectList ? &*effectList : nullptr, core::List<EffectInfo>());
  BuffEffect::Patch(view, diff);
  if (effectList) {
    // The objects have been handed back, so the list must not go on pointing at them.
    for (EffectInfo& info : *effectList) info.attached = nullptr;
  }
  if (view == nullptr || !GetBuff(YinJiBuff::kMarkBuffId)) return;
  // The owner is set here: ViewOf gives null for a null unit, and a null view has already
  // returned.
  const auto& row = owner->Owner()->Tables().GetBuffById(YinJiBuff::kMarkBuffId);
  const std::int32_t marks = row ? row->MaxOverlayCount : 0;
  for (std::int32_t i = 1; i <= marks; ++i) {
    if (engine::SceneObject* mark = view->GetSceneObject()->Find("buff" + std::to_string(i))) mark->SetActive(false);
  }
}
