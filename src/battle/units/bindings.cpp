#include <cstdint>
#include <memory>
#include <utility>

#include "battle/base/member_access.h"
#include "battle/battle.h"
#include "battle/bindings.h"
#include "battle/map/map_path.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"
#include "platform/engine/component.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;
using battle_script::ForBattle;
using battle_script::WeakGetter;
using battle_script::WeakSetter;

void RegisterBattleUnitBindings(lua::Registry& registry) {
  registry.Class<Unit>("Unit")
      .Base<BasicMovable>()
      .Constructor(ForBattle<Unit>())
      .Property("battle", WeakGetter(&Unit::battle), WeakSetter(&Unit::battle))
      .Field("view", &Unit::view)
      .Event("OnDead", &Unit::OnDead)
      .Method("Update", &Unit::Update)
      .Method("DispatchDead", &Unit::DispatchDead);
  registry.Class<Tower>("Tower")
      .Base<Unit>()
      .Constructor([](std::shared_ptr<Battle> battle, std::int32_t towerId) {
        return std::make_shared<Tower>(battle, towerId);
      })
      .Field("gridPos", &Tower::gridPos)
      .Field("working", &Tower::working)
      .Field("towerId", &Tower::towerId)
      .Field("towerKind", &Tower::towerKind)
      .Field("attackSpeed", &Tower::attackSpeed)
      .Method("SetAttackSpeed", &Tower::SetAttackSpeed);
  registry.Class<Monster>("Monster")
      .Base<Unit>()
      .Constructor([](std::shared_ptr<Battle> battle, std::shared_ptr<MapPath> path) {
        return std::make_shared<Monster>(battle, std::move(path));
      })
      .Field("path", &Monster::path)
      .Field("gold", &Monster::gold)
      .Field("moveDist", &Monster::moveDist);
  registry.Class<God>("God")
      .Base<Unit>()
      .Constructor([](std::shared_ptr<Battle> battle, std::int32_t id) { return std::make_shared<God>(battle, id); })
      .Field("id", &God::id)
      .Field("working", &God::working);
  registry.Class<UnitView>("UnitView")
      .Base<engine::Component>()
      .Property("unit", WeakGetter(&UnitView::unit), WeakSetter(&UnitView::unit));
}
