// The visual side of a unit's buffs: which tints and effect models its buffs call for
// (Collect), what changed since the last time (Diff), and putting the change on the view
// (Patch). Effect rows come from the tables of the buffs' battle (Battle::Tables).
#pragma once

#include <memory>
#include <vector>

#include "battle/buffs/effect_info.h"
#include "core/list.h"

class Buff;
class UnitView;

class BuffEffect {
 public:
  using Buffs = core::List<std::shared_ptr<Buff>>;
  using Effects = core::List<EffectInfo>;

  BuffEffect() = delete;

  // The effects of the buffs' effect rows, dead buffs included, in list order: an effect is left
  // out when an earlier one of the same Type has a strictly higher Priority; each row gives its
  // tint, then its model; duplicates keep the first. A missing effect row (logged by the lookup)
  // and a tint that is not colour text (logged here) are left out.
  static Effects Collect(const Buffs& buffs);
  // The same into effects (emptied first), reusing its storage.
  static void CollectInto(const Buffs& buffs, std::vector<EffectInfo>& effects);

  // Without old effects: every new one with state Add. Otherwise the old ones the new list lacks
  // (Remove, old order), then the new ones the old list lacks (Add, new order).
  static Effects Diff(const Effects* oldEffs, const Effects& newEffs);

  // Puts each entry on the view in order. An added model comes from the pool under its attach
  // point (the view's own node when the model has no such point), named after the model, at
  // local position zero, on the battle layer; the entry remembers the object. A removed model
  // returns the object its entry attached, if that object is still there. A tint added sets the
  // view's colour, any other tint entry sets white. A model the pool cannot give is skipped.
  static void Patch(UnitView* unitView, Effects& effectInfos);
};
