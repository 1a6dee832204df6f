// Pieces the skill actions share: pooled effects at a point, damage over an area, buffs built
// in code, the caster god's skins, and a summoned unit's view.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"

class Battle;
class Unit;
struct BuffArgs;
enum class BuffAttrType : std::int32_t;

namespace skill_actions {

// One attribute of a buff built in code; hasValue false for attributes that carry none.
struct CodeAttr {
  BuffAttrType type;
  float value = 0;
  bool hasValue = false;
};

// A buff description of that row id lasting seconds, with the attributes in order.
std::shared_ptr<BuffArgs> MakeBuff(std::int32_t id, float seconds, std::initializer_list<CodeAttr> attrs);

// A pooled object under the battle's pool root at a world position, or null (logged) when the
// pools cannot give one: such effects are looks only, and the action goes on without them.
engine::SceneObject* SpawnEffect(const Battle& battle, const std::string& poolName, engine::Vector3 at);
// Returns a pooled object to its pool when it still exists.
void ReturnEffect(const engine::Ref<engine::SceneObject>& object);

// Every living monster strictly within radius of center (at most 100, in the battle's order)
// damaged by the caster with rate, never critically.
void DamageArea(Unit& caster, const Battle& battle, engine::Vector2 center, float radius, float rate);
// The unit damaged by the caster with rate when it is a living monster.
void DamageMonster(Unit& caster, const std::shared_ptr<Unit>& target, float rate);

// Whether the caster is a god whose set-up record owns that skin. A god without a record or
// without a skin list owns none.
bool CasterHasSkin(const Unit& caster, std::int32_t skin);

// Puts the object on the battle layer and links a unit view to the summoned unit both ways.
void LinkSummonView(const std::shared_ptr<Unit>& unit, engine::SceneObject& object);

}  // namespace skill_actions
