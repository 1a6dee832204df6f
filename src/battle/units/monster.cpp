/*
 * Creates monsters from table and map data and carries out what happens to their life and speed.
 * Init scales the record's life and gold by the map's factors and refuses unusable data by logging
 * and throwing. Afterwards ChangeLife is the path for damage, through the floating number and the
 * life bar to the despawn, while ResetSpd rebuilds the speed from the list of modifiers.
 */
#include "battle/units/monster.h"

#include <stdexcept>
#include <string>

#include "battle/actions.h"
#include "battle/base/battle_log.h"
#include "battle/base/battle_member.h"
#include "battle/battle.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "battle/rules/battle_property.h"
#include "battle/rules/blood_num.h"
#include "battle/spawn_mgr.h"
#include "battle/units/fixed_point.h"
#include "battle/units/skill_links.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "table/config.h"
#include "table/records/common_define.h"
#include "table/records/model_define.h"
#include "table/records/monster_define.h"

namespace {

[[noreturn]] void Refuse(std::int32_t monsterId, const std::string& why) {
  BattleLog::LogError("monster refused:", monsterId, why);
  throw std::invalid_argument("monster " + std::to_string(monsterId) + ": " + why);
}

core::BigInteger ParseOrRefuse(std::int32_t monsterId, const std::string& text, const char* what) {
  core::BigInteger value;
  if (!core::BigInteger::TryParse(text, value)) Refuse(monsterId, std::string(what) + " \"" + text + "\" is not a decimal integer");
  return value;
}

}  // namespace

Monster::Monster(std::weak_ptr<Battle> battle_, std::shared_ptr<MapPath> path_, std::int32_t monsterId)
    : Unit(std::move(battle_)), path(std::move(path_)), monsterId_(monsterId) {
  // A null path is accepted and leaves the corner list empty.
  if (path) wayPoint = path->way->Way1;
}

std::shared_ptr<Monster> Monster::Create(std::weak_ptr<Battle> battle, std::int32_t monsterId,
                                         std::shared_ptr<MapPath> path) {
  auto monster = std::make_shared<Monster>(std::move(battle), std::move(path), monsterId);
  monster->Init();
  return monster;
}

void Monster::Init() {
  Unit::Init();
  auto owner = Owner();
  const Config& tables = owner->Tables();
  monsterDef = tables.GetMonsterById(monsterId_);
  if (!monsterDef) Refuse(monsterId_, "no MonsterDefine row");
  if (!monsterDef->Model.empty()) modelDef = tables.GetModelByModel(monsterDef->Model);

  const Map& map = RequireMember(owner->map, "Battle.map");
  const auto& hp = map.additionHp;
  std::size_t index = 0;
  // A single entry serves all waves. Otherwise the wave counts from 1, so wave 3 reads entry 2; an
  // empty list or a missing spawn manager (wave 0) is refused here, which keeps the index below in
  // range.
  if (hp.Count() != 1) {
    const std::int32_t wave = owner->spawnMgr ? owner->spawnMgr->curWave : 0;
    if (wave < 1 || static_cast<std::size_t>(wave) > hp.Count()) {
      Refuse(monsterId_, "the map has no additionHp entry for wave " + std::to_string(wave));
    }
    index = static_cast<std::size_t>(wave - 1);
  }
  const core::BigInteger hpFactor = ParseOrRefuse(monsterId_, hp[index], "additionHp");
  const core::BigInteger goldFactor = ParseOrRefuse(monsterId_, map.gold, "the map's gold");

  // Thousandths keep the fraction of the record's value: HP 2.5 with factor 300 is 2500 * 300 /
  // 1000 = 750.
  life = fixed_point::Scaled(monsterDef->HP) * hpFactor / 1000;
  maxLife = life;
  spd = monsterDef->MoveSpeed;
  gold = fixed_point::Scaled(monsterDef->Gold) * goldFactor / 1000;
  for (std::int32_t skillId : monsterDef->Skill) AddSkill(skillId);
}

void Monster::ChangeLife(core::BigInteger changeLife, bool isCrit) {
  auto owner = Owner();
  if (changeLife < 0 && owner->Property().buffDoubleAttack) {
    // The factor comes from the common table and is applied before the number is shown, so the
    // player sees the raised damage. A missing row throws before life is touched.
    const auto& common = owner->Tables().GetCommon();
    if (!common) throw std::invalid_argument("the double attack needs a CommonDefine row");
    changeLife *= common->AttackADAddition;
  }
  // Healing shows no number, and power saving suppresses the number but not the damage.
  if (!owner->battleInfo.powerSave && changeLife < 0) {
    engine::Transform* pool = owner->uiPool.Get();
    BloodNum::Show(pool != nullptr ? pool->GetSceneObject() : nullptr,
                   [this](engine::Vector3 p) { return World2UIPosition(p); }, pos, -changeLife, isCrit);
  }
  life += changeLife;
  // The bar is updated before the despawn below, which may hand it back to the pools with the
  // model.
  if (engine::Component* bar = bloodBar.Get()) CallLink(Bars().updateBlood, "BloodBar.UpdateBlood", *bar, life, maxLife);
  if (life <= 0) owner->UnitActions().DespawnMonster(std::static_pointer_cast<Monster>(shared_from_this()), true);
}

void Monster::ResetSpd() {
  // Starts from the record each time, so an effect ends by leaving spdBuffs and calling this
  // again. Speed 2 with entries -0.5 and 0.2 becomes 1, then 1.2.
  spd = monsterDef ? monsterDef->MoveSpeed : 0.0f;
  for (float s : spdBuffs) spd = (s + 1) * spd;
  OnSpeedChanged.Raise();
}

std::optional<engine::Vector3> Monster::World2UIPosition(engine::Vector3 position) const {
  auto owner = Owner();
  const engine::Camera* battleCamera = owner->battleCamera.Get();
  const engine::Canvas* canvas = owner->uiCanvas.Get();
  // Without both cameras and the canvas there is no projection, and the caller gets an empty
  // result.
  if (battleCamera == nullptr || canvas == nullptr) return std::nullopt;
  const engine::Camera* canvasCamera = canvas->camera.Get();
  if (canvasCamera == nullptr) return std::nullopt;
  const engine::Vector3 screen = battleCamera->ToScreen(position);
  // The screen point links the two cameras; its depth belongs to the battle camera and is replaced
  // by 0.
  return canvasCamera->ToWorld(engine::Vector3{screen.x, screen.y, 0});
}

engine::Vector3 Monster::CenterPos() const { return modelDef ? pos + engine::Vector3{0, modelDef->Center, 0} : pos; }
