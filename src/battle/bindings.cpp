#include "battle/bindings.h"

#include "battle/base/bindings.h"
#include "battle/buffs/buff_links.h"
#include "battle/map/bindings.h"
#include "battle/pool/bindings.h"
#include "battle/rules/bindings.h"
#include "battle/skills/active_skill_kinds.h"
#include "platform/engine/ui/bindings.h"

// The layers below through Use (each runs once per registry), bases before the types built on
// them.
void RegisterBattleBindings(engine::lua::Registry& registry) {
  registry.Use("engine/ui", engine::RegisterEngineUiBindings);  // the battle's camera and canvas
  registry.Use("battle/base", RegisterBattleBaseBindings);
  registry.Use("battle/rules", RegisterBattleRulesBindings);
  registry.Use("battle/pool", RegisterBattlePoolBindings);
  registry.Use("battle/map", RegisterBattleMapBindings);
  RegisterBattleSkills();  // the units' links to their skills
  RegisterBattleUnitBindings(registry);
  RegisterBattleProjectileBindings(registry);
  RegisterBattleSkillBindings(registry);
  RegisterBattleBuffBindings(registry);
  RegisterBuffUnitLinks();
  RegisterBattleWorldBindings(registry);
}
