#include "battle/bindings.h"

#include "battle/base/bindings.h"
#include "battle/map/bindings.h"
#include "battle/rules/bindings.h"

// Bases before the types built on them.
void RegisterBattleBindings(engine::lua::Registry& registry) {
  RegisterBattleBaseBindings(registry);
  RegisterBattleRulesBindings(registry);
  RegisterBattleMapBindings(registry);
  RegisterBattleUnitBindings(registry);
  RegisterBattleProjectileBindings(registry);
  RegisterBattleWorldBindings(registry);
}
