// The state enumerations of the unit machines. A machine is keyed by the numeric value only;
// each member names its state class "<Member>State".
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class TowerState : std::int32_t { Stand = 0, Skill = 1 };
enum class SwordState : std::int32_t { Patrol = 0, Chase = 1, Skill = 2 };
enum class MonsterState : std::int32_t { MonsterRun = 1 };
// Names the skill state of a tower or god machine from unit code; never builds a machine.
enum class AllState : std::int32_t { MonsterRun = 0, Skill = 1, Stand = 2 };

// An enumeration type as a machine is built from it: its name and its members in ascending
// order of value.
struct StateEnumeration {
  std::string name;
  std::vector<std::pair<std::int32_t, std::string>> members;

  // The member's name for a value, or the value in decimal when it has none.
  std::string NameOf(std::int32_t value) const;

  template <typename E>
  static const StateEnumeration& Of();
};

template <>
const StateEnumeration& StateEnumeration::Of<TowerState>();
template <>
const StateEnumeration& StateEnumeration::Of<SwordState>();
template <>
const StateEnumeration& StateEnumeration::Of<MonsterState>();
template <>
const StateEnumeration& StateEnumeration::Of<AllState>();
