// The buffs as scripts see them: Unit.buffMgr, Buff, BuffAction and its kinds SpeedBuff,
// PoisonBuff and YinJiBuff, BuffMgr, EffectType, EffectState, EffectInfo and BuffEffect. The
// descriptions (BuffAttrType, BuffAttr, BuffArgs) are exposed with the skill configurations
// that hold them. A buff's description and row can be replaced but not cleared (the buff reads
// them on every stack and timer), and the manager's effectList is nil until the first refresh.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "battle/base/member_access.h"
#include "battle/base/timer_node.h"
#include "battle/battle.h"
#include "battle/bindings.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_action.h"
#include "battle/buffs/buff_args.h"
#include "battle/buffs/buff_attr.h"
#include "battle/buffs/buff_effect.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/buffs/list_bindings.h"
#include "battle/buffs/poison_buff.h"
#include "battle/buffs/speed_buff.h"
#include "battle/buffs/yin_ji_buff.h"
#include "battle/units/monster.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"
#include "battle/units/variable.h"
#include "platform/lua/binding.h"
#include "table/records/buff_define.h"

namespace lua = engine::lua;
using battle_script::WeakGetter;
using battle_script::WeakSetter;

namespace {

using Effects = BuffEffect::Effects;

// Used by the property setters below. The throw comes before the assignment, so a refused nil
// leaves the buff with the value it had; the message names the property, as in "a buff's buffDef
// cannot be nil".
template <typename T>
std::shared_ptr<T> Required(std::shared_ptr<T> value, const char* what) {
  if (!value) throw std::invalid_argument(std::string("a buff's ") + what + " cannot be nil");
  return value;
}

void RegisterEffects(lua::Registry& registry) {
  registry.Enum<EffectType>("EffectType")
      .Value("SetColor", EffectType::SetColor)
      .Value("AttachModel", EffectType::AttachModel);
  registry.Enum<EffectState>("EffectState")
      .Value("None", EffectState::None)
      .Value("Add", EffectState::Add)
      .Value("Remove", EffectState::Remove);
  // Equality in scripts forwards to the C++ operator, the same one Diff uses to match entries, so
  // a script comparing two infos gets the answer Diff would. The second constructor lets a script
  // make a separate copy before changing fields.
  registry.Value<EffectInfo>("EffectInfo")
      .Constructor<>()
      .Constructor([](const EffectInfo& other) { return EffectInfo(other); })
      .Field("effectType", &EffectInfo::effectType)
      .Field("color", &EffectInfo::color)
      .Field("effModel", &EffectInfo::effModel)
      .Field("attachPos", &EffectInfo::attachPos)
      .Field("effState", &EffectInfo::effState)
      .Field("attached", &EffectInfo::attached)
      .MetaMethod("__eq", [](const EffectInfo& a, const EffectInfo& b) { return a == b; });
  // Only static functions are registered here, with no constructor. Patch goes through a lambda
  // that takes the list by value, because BuffEffect::Patch needs a modifiable list to write the
  // spawned nodes into.
  registry.Class<BuffEffect>("BuffEffect")
      .Static("Collect", &BuffEffect::Collect)
      .Static("Diff",
              [](std::optional<Effects> oldEffs, const Effects& newEffs) {
                // A nil old list becomes a null pointer, which Diff takes as nothing shown before:
                // each new entry comes back marked Add. The pointer refers to the lambda's own
                // argument and is valid only during this call.
                return BuffEffect::Diff(oldEffs ? &*oldEffs : nullptr, newEffs);
              })
      .Static("Patch", [](UnitView* unitView, Effects effectInfos) { BuffEffect::Patch(unitView, effectInfos); });
}

// BuffAction is registered first because the three kinds after it name it as their base. A new
// kind that scripts should see belongs after it as well.
void RegisterActions(lua::Registry& registry) {
  // Scripts can both set the callbacks and call the methods that run them. Calling Create or
  // Destroy on an action here affects that action alone; the buff's own dead flag and stack count
  // change only through Buff.
  registry.Class<BuffAction>("BuffAction")
      .Constructor([](const std::shared_ptr<Buff>& buff, std::shared_ptr<BuffAttr> buffAttr) {
        // The action keeps the description entry but refers to the buff weakly, so a script
        // holding only the action does not keep the buff alive. Constructing it neither runs
        // Create nor adds it to the buff's buffActions; a script that wants either must do so
        // itself.
        return std::make_shared<BuffAction>(buff, std::move(buffAttr));
      })
      .Property("buff", WeakGetter(&BuffAction::buff), WeakSetter(&BuffAction::buff))
      .Field("buffAttr", &BuffAction::buffAttr)
      .Property("unit", WeakGetter(&BuffAction::unit), WeakSetter(&BuffAction::unit))
      .Field("OnCreate", &BuffAction::OnCreate)
      .Field("OnDestroy", &BuffAction::OnDestroy)
      .Field("OnAddOverlay", &BuffAction::OnAddOverlay)
      .Field("OnDecOverlay", &BuffAction::OnDecOverlay)
      .Method("Create", &BuffAction::Create)
      .Method("Destroy", &BuffAction::Destroy)
      .Method("AddOverlay", &BuffAction::AddOverlay)
      .Method("DecOverlay", &BuffAction::DecOverlay);
  // Unlike the other kinds, this one is also given the monster it works on, as a Monster and not
  // just a Unit. The property goes through the weak accessors, as the buff and unit references do.
  registry.Class<SpeedBuff>("SpeedBuff")
      .Base<BuffAction>()
      .Constructor([](const std::shared_ptr<Buff>& buff, std::shared_ptr<BuffAttr> buffAttr,
                      const std::shared_ptr<Monster>& monster) {
        return std::make_shared<SpeedBuff>(buff, std::move(buffAttr), monster);
      })
      .Property("monster", WeakGetter(&SpeedBuff::monster), WeakSetter(&SpeedBuff::monster))
      .Field("speedRate", &SpeedBuff::speedRate);
  // Poison is exposed beside the inherited methods, so a script can call it directly without going
  // through the buff's stacking or ending.
  registry.Class<PoisonBuff>("PoisonBuff")
      .Base<BuffAction>()
      .Constructor([](const std::shared_ptr<Buff>& buff, std::shared_ptr<BuffAttr> buffAttr) {
        return std::make_shared<PoisonBuff>(buff, std::move(buffAttr));
      })
      .Field("isCrit", &PoisonBuff::isCrit)
      .Method("Poison", &PoisonBuff::Poison);
  // Its constructor takes the same two arguments as the base action; the stack display adds its
  // own fields and ShowOverlay.
  registry.Class<YinJiBuff>("YinJiBuff")
      .Base<BuffAction>()
      .Constructor([](const std::shared_ptr<Buff>& buff, std::shared_ptr<BuffAttr> buffAttr) {
        return std::make_shared<YinJiBuff>(buff, std::move(buffAttr));
      })
      .Field("overlayEffs", &YinJiBuff::overlayEffs)
      .Field("maxOverlayCount", &YinJiBuff::maxOverlayCount)
      .Method("ShowOverlay", &YinJiBuff::ShowOverlay);
}

}  // namespace

// Registers Buff, then the actions and effects, then the manager, and last adds the manager field
// to Unit.
void RegisterBattleBuffBindings(lua::Registry& registry) {
  // The script constructor is the Create factory, so a script receives a buff whose timer and
  // actions are already set up; Create itself puts it in no manager's list. Setting IsDead to true
  // only raises the flag, and a later Destroy then returns without running the end actions.
  // Writing overlayCount likewise changes just the number: SetOverlay is the way that clamps it
  // and runs the stack actions.
  registry.Class<Buff>("Buff")
      .Constructor(&Buff::Create)
      .Property("unit", WeakGetter(&Buff::unit), WeakSetter(&Buff::unit))
      .Property("source", WeakGetter(&Buff::source), WeakSetter(&Buff::source))
      .Property("buffArgs", [](const Buff& buff) { return buff.buffArgs; },
                [](Buff& buff, std::shared_ptr<BuffArgs> args) { buff.buffArgs = Required(std::move(args), "buffArgs"); })
      .Property("buffDef", [](const Buff& buff) { return buff.buffDef; },
                [](Buff& buff, std::shared_ptr<BuffDefine> def) { buff.buffDef = Required(std::move(def), "buffDef"); })
      .Property("battle", WeakGetter(&Buff::battle), WeakSetter(&Buff::battle))
      .Property("IsDead", &Buff::IsDead, &Buff::SetIsDead)
      .Field("overlayCount", &Buff::overlayCount)
      .Field("destroyTimer", &Buff::destroyTimer)
      .Field("buffActions", &Buff::buffActions)
      .Method("Destroy", &Buff::Destroy)
      .Method("AddOverlay", &Buff::AddOverlay)
      .Method("DecOverlay", &Buff::DecOverlay)
      .Method("SetOverlay", &Buff::SetOverlay)
      .Method("ResetTime", &Buff::ResetTime);
  RegisterActions(registry);
  RegisterEffects(registry);
  // Assigning nil to effectList empties the optional, which is the state before the first refresh.
  // That differs from an empty list, which says that a refresh found nothing to show.
  registry.Class<BuffMgr>("BuffMgr")
      .Constructor([](const std::shared_ptr<Unit>& unit) { return std::make_shared<BuffMgr>(unit); })
      .Property("battle", WeakGetter(&BuffMgr::battle), WeakSetter(&BuffMgr::battle))
      .Property("unit", WeakGetter(&BuffMgr::unit), WeakSetter(&BuffMgr::unit))
      .Field("buffs", &BuffMgr::buffs)
      .Property("effectList", [](const BuffMgr& mgr) { return mgr.effectList; },
                [](BuffMgr& mgr, std::optional<Effects> list) { mgr.effectList = std::move(list); })
      .Method("AddBuff", &BuffMgr::AddBuff)
      .Method("AddNewBuff", &BuffMgr::AddNewBuff)
      .Method("GetBuff", &BuffMgr::GetBuff)
      .Method("RemoveBuff", &BuffMgr::RemoveBuff)
      .Method("Update", &BuffMgr::Update)
      .Method("RefreshEffect", &BuffMgr::RefreshEffect)
      .Method("ClearBuffEffect", &BuffMgr::ClearBuffEffect);
  // The unit's manager, a field of a type this folder owns.
  registry.Class<Unit>("Unit").Field("buffMgr", &Unit::buffMgr);
}
