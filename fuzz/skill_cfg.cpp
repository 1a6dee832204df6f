// A skill configuration file through the active and the passive reader. A configuration that
// is read must have every variable bound to its own blackboard.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "battle/skills/skill_cfg.h"
#include "battle/skills/skill_cfg_reader.h"
#include "battle/units/variable.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  try {
    auto cfg = ParseActiveSkillCfg(text, "Skills/fuzz.abi");
    if (cfg->cd->BlackboardV() != cfg->blackboard) std::abort();
    for (const auto& action : cfg->skillActions.Items()) {
      if (action->targetFinder->findArgs->range->BlackboardV() != cfg->blackboard) std::abort();
      (void)action->damageWithRateArgs->rate->GetFloatValue();
    }
    (void)cfg->attackCount->GetIntValue();
  } catch (const SkillCfgError&) {
  }
  try {
    ParsePassiveSkillCfg(text, "Skills/fuzz.pbi");
  } catch (const SkillCfgError&) {
  }
  return 0;
}
