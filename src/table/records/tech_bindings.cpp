/*
 * Exposes the unlock, tech-card cost and tech records to scripts, by registering each type and its
 * fields in the registry the caller passes in. These lists are separate from the column lists in
 * the Schema() methods, so a new column that scripts need must be added in both places.
 */
#include "table/records/record_bindings.h"

#include "platform/lua/binding.h"
#include "table/records/modular_unlock_define.h"
#include "table/records/tech_card_upgrade_define.h"
#include "table/records/tech_define.h"

void RegisterTechRecordBindings(engine::lua::Registry& registry) {
  // The string is the name scripts use and the member pointer picks the C++ field. The compiler
  // checks only the pointer, so a misspelt string still builds.
  registry.Class<ModularUnlockDefine>("ModularUnlockDefine")
      .Constructor<>()
      .Field("Id", &ModularUnlockDefine::Id)
      .Field("PveId", &ModularUnlockDefine::PveId)
      .Field("RuneId", &ModularUnlockDefine::RuneId)
      .Field("GuideId", &ModularUnlockDefine::GuideId)
      .Field("UnlockType", &ModularUnlockDefine::UnlockType)
      .Field("Tips", &ModularUnlockDefine::Tips);

  registry.Class<TechCardUpgradeDefine>("TechCardUpgradeDefine")
      .Constructor<>()
      .Field("Level", &TechCardUpgradeDefine::Level)
      .Field("Cost", &TechCardUpgradeDefine::Cost);

  registry.Class<TechDefine>("TechDefine")
      .Constructor<>()
      .Field("Type", &TechDefine::Type)
      .Field("PerValue", &TechDefine::PerValue)
      .Field("LevelMax", &TechDefine::LevelMax)
      .Field("UpgradeInit", &TechDefine::UpgradeInit)
      .Field("UpgradeIncrease", &TechDefine::UpgradeIncrease)
      .Field("Name", &TechDefine::Name)
      .Field("Desc", &TechDefine::Desc)
      .Field("DescValueInt", &TechDefine::DescValueInt)
      .Field("Icon", &TechDefine::Icon)
      .Field("UnlockTargetId", &TechDefine::UnlockTargetId)
      .Field("UnlockTargetLevel", &TechDefine::UnlockTargetLevel)
      .Field("UnlockPveId", &TechDefine::UnlockPveId)
      .Field("TechCard", &TechDefine::TechCard);
}
