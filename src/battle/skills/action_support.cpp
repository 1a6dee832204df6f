/*
 * Helpers that skill actions call to build buffs, handle pooled effects, deal damage and link
 * summoned units. They keep no state of their own and work on the caster, battle or object passed
 * in. Area damage finds its targets through ActiveSkill's positional search and sends each one
 * through DamageMonster, which decides whether it can be hurt.
 */
#include "battle/skills/action_support.h"

#include "battle/base/battle_layer.h"
#include "battle/base/battle_log.h"
#include "battle/base/god_info.h"
#include "battle/base/util.h"
#include "battle/battle.h"
#include "battle/buffs/buff_args.h"
#include "battle/pool/ez_pool.h"
#include "battle/skills/active_skill.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"
#include "battle/units/variable.h"
#include "table/records/god_define.h"

namespace skill_actions {

namespace {

// Buff numbers are Variable objects, so a plain float is wrapped with its type tag set to match
// the field that holds it.
std::shared_ptr<Variable> FloatVariable(float value) {
  auto variable = std::make_shared<Variable>();
  variable->valueType = ValueType::Float;
  variable->floatV = value;
  return variable;
}

}  // namespace

std::shared_ptr<BuffArgs> MakeBuff(std::int32_t id, float seconds, std::initializer_list<CodeAttr> attrs) {
  auto args = std::make_shared<BuffArgs>();
  args->id = id;
  args->duration = FloatVariable(seconds);
  for (const CodeAttr& attr : attrs) {
    auto entry = std::make_shared<BuffAttr>();
    entry->buffAttrType = attr.type;
    // Without a value the entry's pointer is left as BuffAttr sets it, so a missing value is not
    // the same as a value of 0.
    if (attr.hasValue) entry->value = FloatVariable(attr.value);
    args->buffAttrs.Add(std::move(entry));
  }
  return args;
}

engine::SceneObject* SpawnEffect(const Battle& battle, const std::string& poolName, engine::Vector3 at) {
  engine::Transform* root = battle.poolRoot.Get();
  // A battle without a pool root still tries to spawn, with a null parent.
  engine::SceneObject* object = EzPool::Spawn(poolName, root != nullptr ? root->GetSceneObject() : nullptr, at);
  if (object == nullptr) BattleLog::LogError("skill effect skipped, the pools have no", poolName);
  return object;
}

void ReturnEffect(const engine::Ref<engine::SceneObject>& object) {
  if (engine::SceneObject* go = object.Get()) EzPool::Despawn(go);
}

void DamageArea(Unit& caster, const Battle& battle, engine::Vector2 center, float radius, float rate) {
  // Held: damage may despawn monsters while the area is walked.
  const core::List<std::shared_ptr<Unit>> area = ActiveSkill::FindTarget(center, radius, battle.monsters);
  for (const auto& target : area.Items()) DamageMonster(caster, target, rate);
}

void DamageMonster(Unit& caster, const std::shared_ptr<Unit>& target, float rate) {
  // Death is tested at the moment of the hit, so a monster killed by an earlier hit in the same
  // area is passed over. The last argument, false, rules out a critical hit.
  if (auto monster = std::dynamic_pointer_cast<Monster>(target); monster && !monster->IsDead()) {
    caster.DamageWithRate(monster, rate, false);
  }
}

bool CasterHasSkin(const Unit& caster, std::int32_t skin) {
  // A caster of another kind fails this cast and owns no skin.
  const auto* god = dynamic_cast<const God*>(&caster);
  if (god == nullptr || !god->godDef) return false;
  auto owner = caster.battle.lock();
  if (!owner) return false;
  const std::shared_ptr<GodInfo> info = owner->battleInfo.GetGodById(god->godDef->Id);
  return info && info->skins.Contains(skin);
}

void LinkSummonView(const std::shared_ptr<Unit>& unit, engine::SceneObject& object) {
  TDBattle::Util::SetChildrenLayer(&object, BattleLayer::battle);
  UnitView* view = TDBattle::Util::AddMissingComponent<UnitView>(&object);
  view->unit = unit;
  unit->view = view;
}

}  // namespace skill_actions
