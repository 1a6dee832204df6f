#include "battle/actions.h"

#include <stdexcept>
#include <string>

#include "battle/base/battle_event.h"
#include "battle/base/battle_layer.h"
#include "battle/base/util.h"
#include "battle/battle.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/rules/battle_property.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/unit_view.h"
#include "core/saturate.h"

namespace {

engine::SceneObject& RequireObject(const engine::Ref<engine::SceneObject>& go, const char* what) {
  engine::SceneObject* object = go.Get();
  if (object == nullptr) throw std::invalid_argument(std::string("the scene object of the ") + what + " is missing");
  return *object;
}

// Puts a placed unit's scene object on the battle layer at its cell under the pool root, with a
// view linked both ways.
void PlaceOnCell(Battle& owner, const std::shared_ptr<Unit>& unit, engine::SceneObject& object, GridPos cell) {
  TDBattle::Util::SetChildrenLayer(&object, BattleLayer::battle);
  UnitView* view = TDBattle::Util::AddMissingComponent<UnitView>(&object);
  view->unit = unit;
  unit->view = view;

  const engine::Vector3 position{static_cast<float>(cell.x), 0, static_cast<float>(cell.y)};
  unit->pos = position;
  engine::Transform& transform = object.GetTransform();
  transform.SetParent(owner.poolRoot.Get(), false);
  transform.SetLocalPosition(position);
  object.SetActive(true);
}

}  // namespace

std::shared_ptr<Tower> Actions::SpawnTower(std::int32_t towerId, std::int32_t /*towerType*/,
                                           engine::Ref<engine::SceneObject> go, GridPos position) {
  auto owner = LockBattle(battle);
  engine::SceneObject& object = RequireObject(go, "tower");
  auto tower = std::make_shared<Tower>(battle, towerId);
  PlaceOnCell(*owner, tower, object, position);
  tower->gridPos = position;
  owner->AddTower(tower);
  return tower;
}

std::shared_ptr<God> Actions::SpawnGod(std::int32_t id, engine::Ref<engine::SceneObject> go, GridPos position) {
  auto owner = LockBattle(battle);
  engine::SceneObject& object = RequireObject(go, "god");
  auto god = std::make_shared<God>(battle, id);
  PlaceOnCell(*owner, god, object, position);
  owner->AddGod(god);
  return god;
}

void Actions::DespawnUnit(const std::shared_ptr<Unit>& unit) {
  if (unit && unit->buffMgr) unit->buffMgr->ClearBuffEffect();
  if (unit) unit->SetIsDead(true);
}

void Actions::DespawnMonster(const std::shared_ptr<Monster>& monster, bool addGold) {
  if (!monster) return;
  auto owner = LockBattle(battle);
  if (monster->buffMgr) monster->buffMgr->ClearBuffEffect();
  monster->SetIsDead(true);
  if (addGold && monster->gold > 0) {
    owner->lastMonsterDiePosition = monster->pos;
    BattleEvent& hub = owner->Events();
    const float bonus = owner->Property().runeMonsterDropMoreGoldRate;
    hub.DispatchKillEnemy();
    const float rate = (bonus + 1) * 1000;
    hub.DispatchAddGoldEvent(monster->gold * core::SaturatingCast<std::int64_t>(rate) / 1000);
  }
  monster->DispatchDead(addGold);
}
