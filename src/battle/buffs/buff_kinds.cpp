/*
 * Makes the action for one buff entry: MakeBuffAction turns the attribute type into a name, and
 * the table's maker for that name looks at the buff's carrier. A maker answers null for a carrier
 * it cannot serve; otherwise it returns a BuffAction with its callbacks filled in, or a SpeedBuff,
 * PoisonBuff or YinJiBuff. The callbacks hold the carrier weakly, so they do not keep a unit alive
 * and change nothing on one that is gone. What OnCreate adds to the carrier, OnDestroy takes off
 * again.
 */
#include "battle/buffs/buff_kinds.h"

#include <array>
#include <utility>

#include "battle/buffs/buff.h"
#include "battle/buffs/buff_action.h"
#include "battle/buffs/buff_attr.h"
#include "battle/buffs/poison_buff.h"
#include "battle/buffs/speed_buff.h"
#include "battle/buffs/yin_ji_buff.h"
#include "battle/units/i_attackable.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"

namespace {

// Indexed by the number of the BuffAttrType, from 0 for Speed to 7 for YinJi, so the order must
// follow the enum. Each name must also match a kinds.Add below to the letter, or its entries get
// no action.
constexpr std::array<std::string_view, 8> kKindNames = {"Speed",       "Stun",  "Poison",    "AttackPower",
                                                        "AttackSpeed", "Range", "Knockback", "YinJi"};

using Action = std::shared_ptr<BuffAction>;
using BuffRef = const std::shared_ptr<Buff>&;
using AttrRef = const std::shared_ptr<BuffAttr>&;

// Null both when the carrier is gone and when it is another sort of unit; the buff itself must not
// be null.
template <typename T>
std::shared_ptr<T> CarrierAs(BuffRef buff) {
  return std::dynamic_pointer_cast<T>(buff->unit.lock());
}

float ValueOf(AttrRef attr) { return FloatValueOf(attr->value); }

void PlayAnim(const std::shared_ptr<Unit>& unit, const char* clip) {
  if (UnitView* view = unit->view.Get()) view->PlayAnim(clip, 1);
}

// Stun and knock-back count on the monster; it runs again once neither is left.
using Counter = std::int32_t Monster::*;

// Counting instead of setting a flag lets holds overlap: with stun 1 and knockback 1, the end of
// the stun leaves knockback at 1, so the monster does not run yet.
Action MakeHold(BuffRef buff, AttrRef attr, Counter counter) {
  auto monster = CarrierAs<Monster>(buff);
  if (!monster) return nullptr;
  auto action = std::make_shared<BuffAction>(buff, attr);
  std::weak_ptr<Monster> target = monster;
  action->OnCreate = [target, counter] {
    if (auto m = target.lock()) {
      m.get()->*counter += 1;
      PlayAnim(m, "stand");
    }
  };
  action->OnDestroy = [target, counter] {
    if (auto m = target.lock()) {
      m.get()->*counter -= 1;
      if (m->stun <= 0 && m->knockback <= 0) PlayAnim(m, "run");
    }
  };
  return action;
}

Action MakeAttackPower(BuffRef buff, AttrRef attr) {
  auto carrier = buff->unit.lock();
  if (!std::dynamic_pointer_cast<IAttackable>(carrier)) return nullptr;
  auto action = std::make_shared<BuffAction>(buff, attr);
  // Read once, so that the amount taken off later equals the amount put on even if the entry
  // changes in between.
  const float v = ValueOf(attr);
  std::weak_ptr<Unit> target = carrier;
  std::weak_ptr<Buff> owner = buff;
  auto change = [target](float delta) {
    if (auto attacker = std::dynamic_pointer_cast<IAttackable>(target.lock())) {
      attacker->SetAttackPowerRate(attacker->AttackPowerRate() + delta);
    }
  };
  action->OnCreate = [change, v] { change(v); };
  action->OnAddOverlay = [change, v] { change(v); };
  action->OnDecOverlay = [change, v] { change(-v); };
  // Takes back all stacks at once: with v 0.2 and three stacks the rate rose by 0.2 three times,
  // and 0.6 goes off here. The count is read at this moment, so it must still be the full one when
  // the action ends.
  action->OnDestroy = [change, v, owner] {
    if (auto b = owner.lock()) change(-(v * static_cast<float>(b->overlayCount)));
  };
  return action;
}

// A tower rate that the buff raises by its value while it lasts.
using TowerRate = void (*)(Tower& tower, float delta);

Action MakeTowerRate(BuffRef buff, AttrRef attr, TowerRate change) {
  auto tower = CarrierAs<Tower>(buff);
  if (!tower) return nullptr;
  auto action = std::make_shared<BuffAction>(buff, attr);
  const float v = ValueOf(attr);
  std::weak_ptr<Tower> target = tower;
  // Only start and end are hooked: one value goes on and the same value comes off, whatever the
  // stack count.
  action->OnCreate = [target, change, v] {
    if (auto t = target.lock()) change(*t, v);
  };
  action->OnDestroy = [target, change, v] {
    if (auto t = target.lock()) change(*t, -v);
  };
  return action;
}

}  // namespace

std::string_view BuffKindName(BuffAttrType type) {
  const auto index = static_cast<std::int32_t>(type);
  // The number may lie outside the enum's names: -1 and 8 both give an empty name, 7 still gives
  // YinJi.
  if (index < 0 || index >= static_cast<std::int32_t>(kKindNames.size())) return {};
  return kKindNames[static_cast<std::size_t>(index)];
}

void RegisterBuffKinds(BuffKinds& kinds) {
  kinds.Add("Speed", [](BuffRef buff, AttrRef attr) -> Action {
    // The carrier is checked before the action is made, because the SpeedBuff constructor already
    // changes the monster's speed.
    auto monster = CarrierAs<Monster>(buff);
    if (!monster) return nullptr;
    return std::make_shared<SpeedBuff>(buff, attr, monster);
  });
  kinds.Add("Stun", [](BuffRef buff, AttrRef attr) { return MakeHold(buff, attr, &Monster::stun); });
  kinds.Add("Poison", [](BuffRef buff, AttrRef attr) -> Action {
    // Checked first here too: constructing a PoisonBuff already schedules its first tick.
    if (!CarrierAs<Monster>(buff)) return nullptr;
    return std::make_shared<PoisonBuff>(buff, attr);
  });
  kinds.Add("AttackPower", MakeAttackPower);
  kinds.Add("AttackSpeed", [](BuffRef buff, AttrRef attr) {
    // TowerRate is a plain function pointer, so the lambda passed here must capture nothing.
    return MakeTowerRate(buff, attr, [](Tower& t, float d) { t.SetAttackSpeedRate(t.AttackSpeedRate() + d); });
  });
  kinds.Add("Range", [](BuffRef buff, AttrRef attr) {
    return MakeTowerRate(buff, attr, [](Tower& t, float d) { t.SetRangeRate(t.RangeRate() + d); });
  });
  kinds.Add("Knockback", [](BuffRef buff, AttrRef attr) { return MakeHold(buff, attr, &Monster::knockback); });
  kinds.Add("YinJi", [](BuffRef buff, AttrRef attr) -> Action {
    if (!std::dynamic_pointer_cast<IAttackable>(buff->unit.lock())) return nullptr;
    return std::make_shared<YinJiBuff>(buff, attr);
  });
}

const BuffKinds& BuffActionKinds() {
  // Built once, on the first call, and const from then on; to use other kinds, pass MakeBuffAction
  // a table of your own.
  static const BuffKinds kinds = [] {
    BuffKinds table("buff kind");
    RegisterBuffKinds(table);
    return table;
  }();
  return kinds;
}

std::shared_ptr<BuffAction> MakeBuffAction(const BuffKinds& kinds, const std::shared_ptr<Buff>& buff,
                                           const std::shared_ptr<BuffAttr>& attr) {
  if (!buff || !attr) return nullptr;
  const std::string_view name = BuffKindName(attr->buffAttrType);
  if (name.empty() || !kinds.Has(name)) return nullptr;
  return kinds.Create(name, buff, attr);
}
