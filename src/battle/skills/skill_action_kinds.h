// The skill action kinds chosen by name. A configured action of a named type (7 to 16) is made
// as "<Type>SkillAction" (for example "ManYueZhanSkillAction"); every other type as
// "ActiveSkillAction", the generic interpretation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "battle/base/kind_registry.h"

class ActiveSkill;
class ActiveSkillAction;
struct SkillActionCfg;
enum class SkillActionType : std::int32_t;

using SkillActionKinds =
    KindRegistry<std::shared_ptr<ActiveSkillAction>, std::shared_ptr<ActiveSkill>, std::shared_ptr<SkillActionCfg>>;

// The table the skills make their actions from; the folders that hold action kinds add them.
SkillActionKinds& BattleSkillActionKinds();

// The kind name for an action type.
std::string SkillActionKindName(SkillActionType type);
