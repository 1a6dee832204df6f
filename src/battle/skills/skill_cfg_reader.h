// Reads skill configuration files. Every key is optional (a missing or null key keeps the
// default); a key of the wrong JSON type, an integer outside 32 bits or an enumeration number
// without a member is refused with SkillCfgError naming the file and the key's path, so a
// damaged file never yields a half-read configuration. Unknown keys are ignored.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/errors.h"

class ActiveSkillCfg;
class PassiveSkillCfg;
class SpellCfg;

class SkillCfgError : public core::FormatError {
 public:
  using core::FormatError::FormatError;
};

std::shared_ptr<ActiveSkillCfg> ParseActiveSkillCfg(std::string_view text, const std::string& name);
std::shared_ptr<PassiveSkillCfg> ParsePassiveSkillCfg(std::string_view text, const std::string& name);

// Gives every Variable of the configuration (in its finders, actions, buff descriptions and
// their attributes) the configuration's blackboard.
void SetVariableBlackboard(SpellCfg& cfg);
