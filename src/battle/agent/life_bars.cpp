#include "battle/agent/life_bars.h"

#include <memory>
#include <string>

#include "battle/base/battle_layer.h"
#include "battle/base/util.h"
#include "battle/battle.h"
#include "battle/hud/blood_bar.h"
#include "battle/pool/ez_pool.h"
#include "battle/units/monster.h"
#include "battle/units/skill_links.h"
#include "platform/engine/transform.h"
#include "table/config.h"
#include "table/records/model_define.h"
#include "table/records/monster_define.h"

namespace {

constexpr const char* kBarPool = "bloodbar";

// The bar's part of that name: its own field when assigned, else a direct child of that name,
// else the first match of a depth-first search.
void AssignPart(engine::Ref<engine::SceneObject>& part, engine::SceneObject& bar, const char* name) {
  if (part) return;
  if (engine::Transform* found = TDBattle::Util::FindChild(&bar.GetTransform(), name)) part = found->GetSceneObject();
}

// The head height of the monster's model, 0 when the tables have no row for it.
float HeadOf(const Monster& monster) {
  if (!monster.monsterDef) return 0;
  const auto owner = monster.Owner();
  if (!owner) return 0;
  const auto& row = owner->Tables().GetModelByModel(monster.monsterDef->Model, nullptr);
  return row ? row->Head : 0.0f;
}

void Attach(Monster& monster, engine::SceneObject& model) {
  engine::SceneObject* object = EzPool::Spawn(kBarPool, &model);
  if (object == nullptr) return;  // the pools logged why; the monster goes without a bar
  TDBattle::Util::SetChildrenLayer(object, BattleLayer::battle);
  auto* bar = TDBattle::Util::AddMissingComponent<BloodBar>(object);
  AssignPart(bar->mBloodgreen, *object, "Green");
  AssignPart(bar->mBloodred, *object, "Red");
  object->GetTransform().SetLocalPosition(engine::Vector3(0, 3, HeadOf(monster)));
  monster.bloodBar = bar;
  bar->Init(false);
}

void Update(engine::Component& component, const core::BigInteger& life, const core::BigInteger& maxLife) {
  if (auto* bar = dynamic_cast<BloodBar*>(&component)) bar->UpdateBlood(life, maxLife);
}

}  // namespace

void RegisterLifeBarLinks() { RegisterBarLinks({.attach = Attach, .updateBlood = Update}); }
