// Skill records made from configuration text, for the skill and projectile tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/skills/active_skill.h"
#include "battle/skills/normal_attack.h"
#include "battle/skills/skill_cfg.h"
#include "battle/skills/skill_cfg_reader.h"
#include "projectile_fixture.h"
#include "table/records/skill_define.h"

class SkillTest : public ProjectileTest {
 protected:
  // A record whose configuration is already cached, so no package is read.
  static std::shared_ptr<SkillDefine> Record(const std::string& cfgText, std::vector<float> args1 = {},
                                             std::vector<float> args2 = {}) {
    auto record = std::make_shared<SkillDefine>();
    record->Id = 100;
    record->Cfg = "Skills/test.abi";
    record->spellCfg = ParseActiveSkillCfg(cfgText, record->Cfg);
    record->SkillArgs1 = core::List<float>(std::move(args1));
    record->SkillArgs2 = core::List<float>(std::move(args2));
    return record;
  }

  // A finder over the monsters around the caster with a range and a count.
  static std::string Finder(float range, int count, int center = 0) {
    return R"("targetFinder": {"findTargetType": 3, "findArgs": {"findCenter": )" + std::to_string(center) +
           R"(, "range": {"valueType": 1, "floatV": )" + std::to_string(range) +
           R"(}, "count": {"valueType": 0, "intV": )" + std::to_string(count) + "}}}";
  }
};
