// Skills for unit tests: each FakeSkill says whether it is valid, what its cast looks like, and
// counts what the units and states asked of it. The links of the skills folder are replaced by
// links to these for the test.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/skill_links.h"
#include "battle/units/unit.h"
#include "battle/units/variable.h"

struct FakeSkill {
  std::int32_t id = 0;
  SkillCast cast;
  bool valid = false;
  bool stateValid = true;
  std::int32_t level = 1;
  int updates = 0;
  int validAsks = 0;
  int starts = 0;
  int actions = 0;
  int ends = 0;
  core::List<std::shared_ptr<Unit>> targets;
  std::map<std::string, Variable, std::less<>> variables;
  // Every call in order: "start", "action", "end".
  std::vector<std::string> calls;
};

// The skill as the units hold it: the fake object behind an opaque ActiveSkill pointer that
// only the fake links below turn back into the fake.
inline std::shared_ptr<ActiveSkill> AsSkill(const std::shared_ptr<FakeSkill>& fake) {
  return std::static_pointer_cast<ActiveSkill>(std::static_pointer_cast<void>(fake));
}

inline FakeSkill& Fake(ActiveSkill& skill) { return *static_cast<FakeSkill*>(static_cast<void*>(&skill)); }
inline const FakeSkill& Fake(const ActiveSkill& skill) {
  return *static_cast<const FakeSkill*>(static_cast<const void*>(&skill));
}

// Links that hand out the fakes of `made` by skill id for AddSkill and serve every skill call.
inline void RegisterFakeSkills(std::shared_ptr<std::map<std::int32_t, std::shared_ptr<FakeSkill>>> made) {
  SkillLinks links;
  links.isNormalAttack = [made](std::int32_t id) {
    auto found = made->find(id);
    return found != made->end() && found->second->cast.isNormalAttack;
  };
  links.makeActive = [made](std::string_view, Unit&, std::int32_t id) {
    auto& fake = (*made)[id];
    if (!fake) fake = std::make_shared<FakeSkill>();
    fake->id = id;
    return AsSkill(fake);
  };
  links.makePassive = [](Unit&, std::int32_t) { return std::shared_ptr<PassiveSkill>(); };
  links.update = [](ActiveSkill& s) { ++Fake(s).updates; };
  links.isValid = [](ActiveSkill& s) {
    ++Fake(s).validAsks;
    return Fake(s).valid;
  };
  links.isStateValid = [](ActiveSkill& s) { return Fake(s).stateValid; };
  links.startSkill = [](ActiveSkill& s) {
    ++Fake(s).starts;
    Fake(s).calls.push_back("start");
  };
  links.startAction = [](ActiveSkill& s) {
    ++Fake(s).actions;
    Fake(s).calls.push_back("action");
  };
  links.endSkill = [](ActiveSkill& s) {
    ++Fake(s).ends;
    Fake(s).calls.push_back("end");
  };
  links.setLevel = [](ActiveSkill& s, std::int32_t level) { Fake(s).level = level; };
  links.cast = [](const ActiveSkill& s) { return Fake(s).cast; };
  links.skillId = [](const ActiveSkill& s) { return Fake(s).id; };
  links.targets = [](ActiveSkill& s) { return Fake(s).targets; };
  links.setTargets = [](ActiveSkill& s, core::List<std::shared_ptr<Unit>> list) { Fake(s).targets = std::move(list); };
  links.variable = [](ActiveSkill& s, std::string_view name) -> Variable* {
    auto found = Fake(s).variables.find(name);
    return found != Fake(s).variables.end() ? &found->second : nullptr;
  };
  RegisterSkillLinks(std::move(links));
}
