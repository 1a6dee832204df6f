/*
 * Holds one table of callbacks each for skills, buffs and life bars, which registration fills and
 * units read.
 */
#include "battle/units/skill_links.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {

// A local static is built on first use, so registering during static initialisation works too.
SkillLinks& SkillTable() {
  static SkillLinks links;
  return links;
}

BuffLinks& BuffTable() {
  static BuffLinks links;
  return links;
}

BarLinks& BarTable() {
  static BarLinks links;
  return links;
}

}  // namespace

// Replaces the whole table: links absent from a later call become empty.
void RegisterSkillLinks(SkillLinks links) { SkillTable() = std::move(links); }
void RegisterBuffLinks(BuffLinks links) { BuffTable() = std::move(links); }
const SkillLinks& Skills() { return SkillTable(); }
const BuffLinks& Buffs() { return BuffTable(); }
void RegisterBarLinks(BarLinks links) { BarTable() = std::move(links); }
const BarLinks& Bars() { return BarTable(); }

void ThrowMissingLink(const char* name) {
  throw std::logic_error(std::string("units need ") + name + ", which no skills or buffs folder registered");
}
