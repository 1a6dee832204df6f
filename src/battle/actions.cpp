/*
 * Brings units into a running battle and takes them out again. Spawning builds the unit, ties it
 * to a scene object through a two-way view link, gives it a state machine and a position, and only
 * then hands it to the battle's lists. Towers and gods stand on an object the caller supplies,
 * while monsters and swords draw theirs from the pools and are simulated even when the pools give
 * none. Removal marks the unit dead and leaves the lists alone.
 */
#include "battle/actions.h"

#include <stdexcept>
#include <string>

#include "battle/attr.h"
#include "battle/base/battle_event.h"
#include "battle/base/battle_layer.h"
#include "battle/base/battle_log.h"
#include "battle/base/battle_member.h"
#include "battle/base/battle_timer.h"
#include "battle/base/util.h"
#include "battle/battle.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/pool/ez_pool.h"
#include "battle/rules/battle_property.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/skill_links.h"
#include "battle/units/state_machine.h"
#include "battle/units/sword.h"
#include "battle/units/tower.h"
#include "battle/units/unit_states.h"
#include "battle/units/unit_view.h"
#include "core/saturate.h"
#include "table/records/monster_define.h"

namespace {

constexpr const char* kSkillComplete = "SkillComplete";

// Both callers run this before they create their unit, so a missing object throws while the battle
// is still unchanged.
engine::SceneObject& RequireObject(const engine::Ref<engine::SceneObject>& go, const char* what) {
  engine::SceneObject* object = go.Get();
  if (object == nullptr) throw std::invalid_argument(std::string("the scene object of the ") + what + " is missing");
  return *object;
}

engine::SceneObject* PoolRootObject(const Battle& owner) {
  engine::Transform* root = owner.poolRoot.Get();
  return root != nullptr ? root->GetSceneObject() : nullptr;
}

// The object on the battle layer with a view linked both ways to the unit.
void LinkView(const std::shared_ptr<Unit>& unit, engine::SceneObject& object) {
  TDBattle::Util::SetChildrenLayer(&object, BattleLayer::battle);
  UnitView* view = TDBattle::Util::AddMissingComponent<UnitView>(&object);
  // An object from a pool may still carry the view of an earlier unit; that component is then
  // reused and pointed at the new unit.
  view->unit = unit;
  unit->view = view;
}

// Towers and gods stand until a skill starts, and stand again when it completes.
template <typename E>
void GiveMachine(const std::shared_ptr<Unit>& unit, E start, E skill) {
  unit->fsm = StateMachine::CreateWithInitState(start, StateArgs{unit});
  unit->fsm->Configure(std::vector<StateMachine::Trigger>{
      {kSkillComplete, static_cast<std::int32_t>(skill), static_cast<std::int32_t>(start)}});
}

// Puts a placed unit's scene object at its cell under the pool root and activates it.
void PlaceOnCell(Battle& owner, const std::shared_ptr<Unit>& unit, engine::SceneObject& object, GridPos cell) {
  LinkView(unit, object);
  GiveMachine(unit, TowerState::Stand, TowerState::Skill);
  // Grid y becomes world z at height 0, so cell (3, 5) gives (3, 0, 5). The unit keeps the same
  // numbers the object gets as its local position; they match the object's world position only
  // while the pool root is at the origin, unrotated and unscaled.
  const engine::Vector3 position{static_cast<float>(cell.x), 0, static_cast<float>(cell.y)};
  unit->pos = position;
  engine::Transform& transform = object.GetTransform();
  // The parent is set first because the local position that follows is measured from it.
  transform.SetParent(owner.poolRoot.Get(), false);
  transform.SetLocalPosition(position);
  object.SetActive(true);
}

}  // namespace

std::shared_ptr<Monster> Actions::SpawnMonster(std::int32_t monsterId, engine::Vector2 monsterPos,
                                               std::shared_ptr<MapPath> path) {
  auto owner = LockBattle(battle);
  auto monster = Monster::Create(battle, monsterId, std::move(path));
  const engine::Vector3 position(monsterPos.x, 0, monsterPos.y);

  engine::SceneObject* model = nullptr;
  if (monster->monsterDef && !monster->monsterDef->Model.empty()) {
    model = EzPool::Spawn(monster->monsterDef->Model, PoolRootObject(*owner), position);
  }
  // Without a model (the pools log why) the monster is simulated all the same.
  if (model != nullptr) {
    LinkView(monster, *model);
    monster->view->PlayAnim("run", 1);
  }
  monster->fsm = StateMachine::CreateWithInitState(MonsterState::MonsterRun, StateArgs{std::shared_ptr<Unit>(monster)});
  // The life bar only decorates; the agent, which knows the interface effects, provides it.
  if (model != nullptr && Bars().attach) Bars().attach(*monster, *model);

  // Current and last position start equal, so the first step sees no movement that never happened.
  monster->SetPos(position);
  monster->SetLastPos(position);
  // The monster is in both lists before the event goes out, so a handler that searches the battle
  // already finds it.
  owner->monsters.Add(monster);
  owner->moveUnits.Add(monster);
  owner->Events().DispatchMonsterSpawned(monsterId);
  return monster;
}

std::shared_ptr<Tower> Actions::SpawnTower(std::int32_t towerId, std::int32_t towerType,
                                           engine::Ref<engine::SceneObject> go, GridPos position) {
  auto owner = LockBattle(battle);
  engine::SceneObject& object = RequireObject(go, "tower");
  auto tower = Tower::Create(battle, towerId, towerType);
  PlaceOnCell(*owner, tower, object, position);
  // The cell is set before AddTower, so the battle receives a tower that already knows where it
  // stands.
  tower->gridPos = position;
  owner->AddTower(tower);
  return tower;
}

std::shared_ptr<God> Actions::SpawnGod(std::int32_t id, engine::Ref<engine::SceneObject> go, GridPos position) {
  auto owner = LockBattle(battle);
  engine::SceneObject& object = RequireObject(go, "god");
  auto god = God::Create(battle, id);
  PlaceOnCell(*owner, god, object, position);
  // The god joins the battle before its attributes are copied, so whatever AddGod does sees the
  // default values.
  owner->AddGod(god);
  if (const Attr* attr = object.GetComponent<Attr>()) {
    god->attackPower = attr->attack.ToBigInteger();
    god->SetRange(attr->range);
    god->SetAttackCd(attr->attackCd);
    god->SetSkillLevels(attr->skillLevels);
  } else {
    BattleLog::LogError("SpawnGod: god", id, "has no Attr on its scene object and keeps its default attributes");
  }
  return god;
}

std::shared_ptr<Unit> Actions::SpawnSword(std::shared_ptr<Tower> host, float attackRate, float duration) {
  if (!host) {
    BattleLog::LogError("SpawnSword: the sword has no host tower and is not spawned");
    return nullptr;
  }
  auto owner = LockBattle(battle);
  auto sword = Sword::Create(battle, host, attackRate);
  engine::SceneObject* object = EzPool::Spawn(kSwordPool, PoolRootObject(*owner), host->pos);
  if (object != nullptr) LinkView(sword, *object);
  sword->fsm = StateMachine::CreateWithInitState(SwordState::Patrol, StateArgs{std::shared_ptr<Unit>(sword)});
  sword->fsm->Configure(std::vector<StateMachine::Trigger>{{kSkillComplete, static_cast<std::int32_t>(SwordState::Skill),
                                                            static_cast<std::int32_t>(SwordState::Patrol)}});
  sword->SetPos(host->pos);
  sword->SetLastPos(host->pos);
  // The timers keep this reference instead of the raw pointer: they fire later, when the scene
  // object may have been destroyed, and each asks for it again and checks for null.
  engine::Ref<engine::SceneObject> shown = object;
  if (object != nullptr) object->SetActive(false);

  BattleTimer& timer = RequireMember(owner->battleTimer, "Battle.battleTimer");
  // Held weakly so that a pending timer does not keep the sword alive.
  std::weak_ptr<Sword> weakSword = sword;
  // Shown after a second, unless it has already ended by then.
  timer.TimeOut(1.0f, [weakSword, shown] {
    // With a duration of 3 the sword shows at 1 and goes at 3. With 0.5 it is already dead here,
    // and its object is back in the pool, perhaps in use by another unit, so it must not be
    // activated.
    auto alive = weakSword.lock();
    if (alive && !alive->IsDead()) {
      if (engine::SceneObject* go = shown.Get()) go->SetActive(true);
    }
  });
  owner->AddUnit(sword);
  owner->moveUnits.Add(sword);
  std::weak_ptr<Battle> weakBattle = battle;
  timer.TimeOut(duration, [weakBattle, weakSword, shown] {
    auto battleNow = weakBattle.lock();
    auto alive = weakSword.lock();
    if (!battleNow || !alive) return;
    battleNow->UnitActions().DespawnUnit(alive);
    if (engine::SceneObject* go = shown.Get()) {
      // Read before the object returns to the pool, because the effect has to appear where the
      // sword was.
      const engine::Vector3 at = go->GetTransform().Position();
      EzPool::Despawn(go);
      EzPool::Spawn(kSwordEffect, PoolRootObject(*battleNow), at);
    }
  });
  return sword;
}

void Actions::DespawnUnit(const std::shared_ptr<Unit>& unit) {
  if (unit && unit->buffMgr) unit->buffMgr->ClearBuffEffect();
  if (unit) unit->SetIsDead(true);
}

void Actions::DespawnMonster(const std::shared_ptr<Monster>& monster, bool addGold) {
  if (!monster) return;
  auto owner = LockBattle(battle);
  // Buff effects are cleared while the monster still has its scene object; the object goes back to
  // the pool two steps later.
  if (monster->buffMgr) monster->buffMgr->ClearBuffEffect();
  monster->SetIsDead(true);
  if (UnitView* view = monster->view.Get()) EzPool::Despawn(view->GetSceneObject());
  // A monster with no gold raises neither event, so its death is not reported as a kill even when
  // addGold is set.
  if (addGold && monster->gold > 0) {
    // Stored before the events, so their handlers can already read this monster's position.
    owner->lastMonsterDiePosition = monster->pos;
    BattleEvent& hub = owner->Events();
    // Read ahead of the kill event, so a handler that changes the bonus does not alter the gold
    // for this kill.
    const float bonus = owner->Property().runeMonsterDropMoreGoldRate;
    hub.DispatchKillEnemy();
    // The bonus is applied in thousandths, multiplying before dividing: a bonus of 0.25 gives
    // 1250, and 10 gold become 12500 / 1000 = 12, the fraction being dropped. The saturating cast
    // keeps a huge rate within 64 bits.
    const float rate = (bonus + 1) * 1000;
    hub.DispatchAddGoldEvent(monster->gold * core::SaturatingCast<std::int64_t>(rate) / 1000);
  }
  monster->DispatchDead(addGold);
  if (monster->monsterDef && !monster->monsterDef->DeadEffect.empty()) {
    EzPool::Spawn(monster->monsterDef->DeadEffect, PoolRootObject(*owner), monster->pos);
  }
}
