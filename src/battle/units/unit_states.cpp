/*
 * Describes each state enumeration as data, with one function-local static table per type, built
 * on first use and then shared by reference. The pairs repeat the enum values by hand, so a change
 * to an enum must be made here too.
 */
#include "battle/units/unit_states.h"

std::string StateEnumeration::NameOf(std::int32_t value) const {
  for (const auto& [member, memberName] : members) {
    if (member == value) return memberName;
  }
  return std::to_string(value);
}

template <>
const StateEnumeration& StateEnumeration::Of<TowerState>() {
  static const StateEnumeration type{"TowerState", {{0, "Stand"}, {1, "Skill"}}};
  return type;
}

template <>
const StateEnumeration& StateEnumeration::Of<SwordState>() {
  static const StateEnumeration type{"SwordState", {{0, "Patrol"}, {1, "Chase"}, {2, "Skill"}}};
  return type;
}

template <>
const StateEnumeration& StateEnumeration::Of<MonsterState>() {
  // The value starts at 1, so NameOf(1) gives "MonsterRun" and NameOf(0) gives "0".
  static const StateEnumeration type{"MonsterState", {{1, "MonsterRun"}}};
  return type;
}

template <>
const StateEnumeration& StateEnumeration::Of<AllState>() {
  static const StateEnumeration type{"AllState", {{0, "MonsterRun"}, {1, "Skill"}, {2, "Stand"}}};
  return type;
}
