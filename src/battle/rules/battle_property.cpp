/*
 * Turns the player's progress into additive bonuses and answers critical-hit questions from them.
 * Each source has its own tables or list, so one can be recomputed without touching the others.
 * Runes and gods accumulate into a scratch object whose results replace the live ones at the end,
 * while techs and kind levels overwrite single entries in place. The critical-hit methods add the
 * stored bonuses to the configured base values at the time of the call.
 */
#include "battle/rules/battle_property.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "battle/base/battle_random.h"
#include "platform/engine/random_source.h"
#include "table/config.h"
#include "table/config_error.h"

namespace {

constexpr TowerKind kAllKinds[] = {TowerKind::Melee, TowerKind::Range, TowerKind::Magic};

// The lookup's row, or a ConfigError naming what was missing (the lookup has logged it too).
template <typename R>
const R& Require(const std::shared_ptr<R>& row, std::string_view table, std::int32_t key) {
  // The caller gets a reference without ownership, so the tables must keep the row alive while it
  // is used.
  if (!row) throw ConfigError(std::string(table) + " " + std::to_string(key) + " is missing from the config tables");
  return *row;
}

// Writes one entry of a per-kind list after checking that the list (which scripts may replace)
// still has it.
void SetEntry(core::List<float>& list, std::size_t index, float value, std::string_view field) {
  // The index is checked here because a replaced list may be shorter than the default one.
  if (index >= list.Count()) {
    throw std::out_of_range("BattleProperty." + std::string(field) + " has " + std::to_string(list.Count()) +
                            " entries, entry " + std::to_string(index) + " is needed");
  }
  list[index] = value;
}

}  // namespace

const Config& BattleProperty::Tables() const {
  if (config_) return *config_;
  // Fetched anew on each call and not stored, so a later recomputation reads whichever instance is
  // current.
  const auto& instance = Config::Instance();
  if (!instance) throw ConfigError("BattleProperty needs the config tables, which failed to load");
  return *instance;
}

// Configured numbers are not the enum's values: Magic is configured as 3 but has the value 4, so a
// plain cast would pick the wrong kind.
TowerKind BattleProperty::KindOf(std::int32_t configuredKind) {
  if (configuredKind == 1) return TowerKind::Melee;
  if (configuredKind == 2) return TowerKind::Range;
  return TowerKind::Magic;
}

// Bonuses to the same kind sum up; the first one creates the entry.
void BattleProperty::AddTo(KindTable& table, TowerKind kind, float value) {
  if (float* entry = table.Find(kind)) {
    *entry += value;
  } else {
    table.Set(kind, value);
  }
}

float BattleProperty::ValueOf(const KindTable& table, TowerKind kind) {
  const float* entry = table.Find(kind);
  return entry != nullptr ? *entry : 0.0f;
}

void BattleProperty::Init(const RuneList& runes, const BuffList& buffs, const TechList& techs,
                          const core::List<std::int32_t>& towerKindLevels, const GodList& godInfos,
                          std::int32_t challengeId) {
  // Each step takes effect on its own, so when a later one throws, the results of the earlier ones
  // stay.
  GetRunes(runes, challengeId);
  GetBuffs(buffs);
  GetTechs(techs);
  GetGods(godInfos);
  RefreshTowerKindAddions(towerKindLevels);
}

// Refills the existing dictionary object, and drops kinds that the source no longer has.
void BattleProperty::ReplaceEntries(KindTable& target, const KindTable& source) {
  target.Clear();
  for (const auto& [kind, value] : source) target.Set(kind, value);
}

void BattleProperty::GetRunes(const RuneList& runes, std::int32_t challengeId) {
  // Computed aside and copied in, so a failure leaves the tables as they were; the dictionaries
  // themselves stay the ones scripts may hold.
  BattleProperty fresh(config_);
  // With no rune list, fresh stays empty and the copies below reset the rune bonuses to nothing.
  if (runes) {
    for (const auto& rune : *runes) {
      if (!rune) throw std::invalid_argument("BattleProperty.GetRunes: the rune list holds an empty entry");
      fresh.GetRune(*rune);
    }
    fresh.GetChallengeRune(challengeId);
  }
  ReplaceEntries(runeAdditionalTowerAttackPower, fresh.runeAdditionalTowerAttackPower);
  ReplaceEntries(runeAdditionalTowerCritDamge, fresh.runeAdditionalTowerCritDamge);
  runeMonsterDropMoreGoldRate = fresh.runeMonsterDropMoreGoldRate;
}

void BattleProperty::GetRune(const Rune& rune) {
  // The bonus grows linearly: Value 0.05 at level 4 gives 0.2. The row is required before the
  // switch, so even an id without an effect here must exist in the table.
  const float x = Require(Tables().GetRuneById(rune.id), "RuneDefine", rune.id).Value * static_cast<float>(rune.level);
  switch (rune.id) {
    case 3: runeMonsterDropMoreGoldRate += x; break;
    case 10: RuneAddAttackPower(TowerKind::Melee, x); break;
    case 11: RuneAddAttackPower(TowerKind::Range, x); break;
    case 12: RuneAddAttackPower(TowerKind::Magic, x); break;
    case 13:
      // Adds on top of the single-kind runes: rune 10 giving 0.2 and this one giving 0.1 leave
      // Melee at 0.3.
      for (TowerKind kind : kAllKinds) RuneAddAttackPower(kind, x);
      break;
    case 14: RuneAddCritDamage(TowerKind::Melee, x); break;
    case 15: RuneAddCritDamage(TowerKind::Range, x); break;
    case 16: RuneAddCritDamage(TowerKind::Magic, x); break;
    case 17:
      for (TowerKind kind : kAllKinds) RuneAddCritDamage(kind, x);
      break;
    default: break;
  }
}

// Adds the awards of the rows that stand before challengeId in table order. With rows 1, 2, 3 and
// challengeId 3, rows 1 and 2 count and 3 does not. An id that is not in the table never stops the
// loop, so every row's award is considered.
void BattleProperty::GetChallengeRune(std::int32_t challengeId) {
  for (const auto& challenge : Tables().LevelChallenge) {
    if (!challenge) continue;
    if (challenge->Id == challengeId) break;
    if (challenge->BuffValue <= 0) continue;
    if (challenge->AwardBuffType == BuffType::AllAttack) {
      for (TowerKind kind : kAllKinds) RuneAddAttackPower(kind, challenge->BuffValue);
    } else if (challenge->AwardBuffType == BuffType::AllCritValue) {
      for (TowerKind kind : kAllKinds) RuneAddCritDamage(kind, challenge->BuffValue);
    }
  }
}

void BattleProperty::GetBuffs(const BuffList& buffs) { buffDoubleAttack = buffs && buffs->Contains(3); }

void BattleProperty::GetTechs(const TechList& techs) {
  // GetTech writes only the entry of the tech it is given, so entries without a tech must be
  // zeroed first or they would keep old values.
  for (std::size_t i = 0; i < 3; ++i) SetEntry(techAdditions, i, 0, "techAdditions");
  if (!techs) return;
  for (const auto& tech : *techs) GetTech(tech);
}

void BattleProperty::GetTech(const std::shared_ptr<Tech>& tech) {
  if (!tech) throw std::invalid_argument("BattleProperty.GetTech needs a tech");
  // Filtered before the table lookup, so techs of other types need no row.
  if (tech->type < 10 || tech->type > 12) return;
  const float value =
      Require(Tables().GetTechByType(tech->type), "TechDefine", tech->type).PerValue * static_cast<float>(tech->level);
  // Types 10, 11 and 12 map to entries 0, 1 and 2. The value replaces the entry, so of two techs
  // with the same type the later one counts.
  SetEntry(techAdditions, static_cast<std::size_t>(tech->type - 10), value, "techAdditions");
}

void BattleProperty::RefreshTowerKindAddions(const core::List<std::int32_t>& levels) {
  if (levels.Count() != 4) {
    throw std::invalid_argument("BattleProperty: the tower-kind levels need 4 entries, not " +
                                std::to_string(levels.Count()));
  }
  // Kinds count from 1 and the list from 0: levels[3] is the level for kind 4.
  for (std::int32_t kind = 1; kind <= 4; ++kind) RefreshKindAddition(kind, levels[static_cast<std::size_t>(kind - 1)]);
}

void BattleProperty::RefreshKindAddition(std::int32_t towerKind, std::int32_t level) {
  if (towerKind < 1 || towerKind > 4) {
    throw std::invalid_argument("BattleProperty.RefreshKindAddition: tower kind " + std::to_string(towerKind) +
                                " is not 1 to 4");
  }
  const auto index = static_cast<std::size_t>(towerKind - 1);
  // Level 0 means no bonus and is handled without a table row; any other level is used as the
  // row's id.
  if (level == 0) {
    SetEntry(kindAdditions, index, 0, "kindAdditions");
    return;
  }
  const auto& row = Require(Tables().GetTowerAdditionAllById(level), "TowerAdditionAllDefine", level);
  // Kind 4 reads its own column of the same row.
  SetEntry(kindAdditions, index, towerKind == 4 ? row.AdditionHero : row.Addition, "kindAdditions");
}

void BattleProperty::GetGods(const GodList& gods) {
  // Computed aside and copied in, as the runes are.
  BattleProperty fresh(config_);
  // Without a god list the empty scratch tables are copied in, which clears the five live ones.
  if (gods) {
    for (const auto& god : *gods) {
      if (!god) throw std::invalid_argument("BattleProperty.GetGods: the god list holds an empty entry");
      fresh.GetGod(*god);
    }
  }
  ReplaceEntries(godAdditionalTowerAttackPower, fresh.godAdditionalTowerAttackPower);
  ReplaceEntries(godAdditionalTowerCritDamage, fresh.godAdditionalTowerCritDamage);
  ReplaceEntries(godAdditionalTowerCritRate, fresh.godAdditionalTowerCritRate);
  ReplaceEntries(godAdditionalTowerAttackSpeed, fresh.godAdditionalTowerAttackSpeed);
  ReplaceEntries(godAdditionalTowerRange, fresh.godAdditionalTowerRange);
}

void BattleProperty::GetGod(const GodInfo& god) {
  const auto& define = Require(Tables().GetGodById(god.id), "GodDefine", god.id);
  const std::int32_t blessings[] = {define.Blessing1, define.Blessing2, define.Blessing3};
  // A slot without a level in the list has not been acquired.
  for (std::size_t slot = 0; slot < 3 && slot < god.blessLevels.Count(); ++slot) {
    const std::int32_t level = god.blessLevels[slot];
    if (level > 0) GetBless(blessings[slot], level);
  }
}

void BattleProperty::GetBless(std::int32_t blessId, std::int32_t level) {
  const auto& bless = Require(Tables().GetBlessingById(blessId), "BlessingDefine", blessId);
  // Level 1 gives Init alone; with Init 0.1 and Increase 0.02, level 3 gives 0.1 + 0.02 * 2 =
  // 0.14.
  const float value = bless.Init + bless.Increase * static_cast<float>(level - 1);
  // The attribute picks the table to add to and the code below picks the kinds, which keeps the
  // two choices independent. Other attributes return without adding anything.
  void (BattleProperty::*add)(TowerKind, float) = nullptr;
  switch (bless.AttType) {
    case AttType::Attack: add = &BattleProperty::GodAddAttackPower; break;
    case AttType::Crit: add = &BattleProperty::GodAddCrit; break;
    case AttType::CritValue: add = &BattleProperty::GodAddCritDamage; break;
    case AttType::CD: add = &BattleProperty::GodAddAttackSpd; break;
    case AttType::Range: add = &BattleProperty::GodAddRange; break;
    default: return;
  }
  // A configured kind of 1 to 3 limits the blessing to that kind; any other value gives it to all
  // three.
  if (bless.TowerKind >= 1 && bless.TowerKind <= 3) {
    (this->*add)(KindOf(bless.TowerKind), value);
    return;
  }
  for (TowerKind kind : kAllKinds) (this->*add)(kind, value);
}

float BattleProperty::GetCritDamage(TowerKind towerKind) const {
  // Checked up front because ValueOf returns 0 for an unknown kind, which would hide a caller's
  // mistake, such as passing the configured number 3.
  if (towerKind != TowerKind::Melee && towerKind != TowerKind::Range && towerKind != TowerKind::Magic) {
    throw std::invalid_argument("BattleProperty.GetCritDamage: tower kind " +
                                std::to_string(static_cast<std::int32_t>(towerKind)) +
                                " is not Melee (1), Range (2) or Magic (4)");
  }
  const auto& common = Tables().GetCommon();
  if (!common) throw ConfigError("BattleProperty.GetCritDamage needs a CommonDefine row");
  // The three parts are added, not multiplied: 1.5 with bonuses of 0.2 and 0.1 makes a factor of
  // 1.8.
  return common->CritValue + ValueOf(runeAdditionalTowerCritDamge, towerKind) +
         ValueOf(godAdditionalTowerCritDamage, towerKind);
}

bool BattleProperty::TryCrit(const TowerDefine& towerDef) const {
  return TryCrit(towerDef, random ? random->Value() : engine::RandomSource::Shared().Value());
}

bool BattleProperty::TryCrit(const TowerDefine& towerDef, float draw) const {
  // A god bonus of 0.1 and a tower Crit of 0.05 make a chance of 0.15: a draw of 0.12 is critical,
  // 0.2 is not. The sum is not capped, and from 1 upwards every draw in range is critical.
  return draw <= ValueOf(godAdditionalTowerCritRate, KindOf(towerDef.Kind)) + towerDef.Crit;
}
