// Battle-wide modifiers from the player's meta-game progress (runes, won challenges, techs,
// tower-kind levels, god blessings, the double-attack buff), collected into additive bonuses
// per tower kind. A kind missing from a dictionary counts as 0.
//
// The bonuses are read from the config tables: the registry handed to the constructor, else
// Config::Instance() at each recomputation. A rune, tech, level, god or blessing missing from
// the tables is a data error (ConfigError naming the table and key); a tower kind outside 1-4 or
// a kind-level list without four entries is a caller error (std::invalid_argument). A failed
// GetRunes, GetGods, GetTech or RefreshKindAddition leaves the tables as they were; Init stops
// at the failed step.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "battle/base/god_info.h"
#include "battle/base/rune.h"
#include "battle/base/tech.h"
#include "battle/base/tower_kind.h"
#include "core/dictionary.h"
#include "core/list.h"

class BattleRandom;
class Config;
struct TowerDefine;

class BattleProperty {
 public:
  using KindTable = core::Dictionary<TowerKind, float>;
  using RuneList = std::optional<core::List<std::shared_ptr<Rune>>>;
  using BuffList = std::optional<core::List<std::int32_t>>;
  using TechList = std::optional<core::List<std::shared_ptr<Tech>>>;
  using GodList = std::optional<core::List<std::shared_ptr<GodInfo>>>;

  BattleProperty() = default;
  explicit BattleProperty(std::shared_ptr<const Config> config) : config_(std::move(config)) {}

  // Damage to monsters is multiplied by CommonDefine.AttackADAddition.
  bool buffDoubleAttack = false;
  // Extra gold share for killed monsters, added to 1.
  float runeMonsterDropMoreGoldRate = 0;
  KindTable runeAdditionalTowerAttackPower;
  KindTable runeAdditionalTowerCritDamge;
  // Entries 0-2 for configured kinds 1-3, entry 3 for every tower.
  core::List<float> kindAdditions{0, 0, 0, 0};
  // Entries 0-2 for configured kinds 1-3.
  core::List<float> techAdditions{0, 0, 0};
  KindTable godAdditionalTowerAttackPower;
  KindTable godAdditionalTowerCritDamage;
  KindTable godAdditionalTowerCritRate;
  KindTable godAdditionalTowerAttackSpeed;
  KindTable godAdditionalTowerRange;
  // The battle's random source; set by the battle that owns these modifiers.
  std::shared_ptr<BattleRandom> random;

  // At battle creation: runes (with the won challenges), buffs, techs, gods, kind levels.
  void Init(const RuneList& runes, const BuffList& buffs, const TechList& techs,
            const core::List<std::int32_t>& towerKindLevels, const GodList& godInfos, std::int32_t challengeId);
  // Recomputes the rune tables and the gold rate; without runes the challenges add nothing.
  void GetRunes(const RuneList& runes, std::int32_t challengeId);
  // Recomputes the five god tables from the gods' blessings.
  void GetGods(const GodList& gods);
  // Sets (replaces) the tech entry of tech types 10-12; other types change nothing.
  void GetTech(const std::shared_ptr<Tech>& tech);
  // Sets the kind-level entry of towerKind 1-4 (4: every tower) from TowerAdditionAllDefine.
  void RefreshKindAddition(std::int32_t towerKind, std::int32_t level);

  // The factor on a critical hit: CommonDefine.CritValue plus the rune and god bonuses.
  float GetCritDamage(TowerKind towerKind) const;
  // Rolls a critical hit with the battle's random source (random), or the engine's shared
  // generator when none is set.
  bool TryCrit(const TowerDefine& towerDef) const;
  // The roll for a given draw in [0, 1]: critical when the draw is at most the chance.
  bool TryCrit(const TowerDefine& towerDef, float draw) const;

  // Melee for configured kind 1, Range for 2, Magic for every other value.
  static TowerKind KindOf(std::int32_t configuredKind);

 private:
  const Config& Tables() const;

  void GetBuffs(const BuffList& buffs);
  void GetTechs(const TechList& techs);
  void RefreshTowerKindAddions(const core::List<std::int32_t>& levels);
  void GetRune(const Rune& rune);
  void GetChallengeRune(std::int32_t challengeId);
  void GetGod(const GodInfo& god);
  void GetBless(std::int32_t blessId, std::int32_t level);

  void RuneAddAttackPower(TowerKind kind, float value) { AddTo(runeAdditionalTowerAttackPower, kind, value); }
  void RuneAddCritDamage(TowerKind kind, float value) { AddTo(runeAdditionalTowerCritDamge, kind, value); }
  void GodAddAttackPower(TowerKind kind, float value) { AddTo(godAdditionalTowerAttackPower, kind, value); }
  void GodAddCritDamage(TowerKind kind, float value) { AddTo(godAdditionalTowerCritDamage, kind, value); }
  void GodAddCrit(TowerKind kind, float value) { AddTo(godAdditionalTowerCritRate, kind, value); }
  void GodAddAttackSpd(TowerKind kind, float value) { AddTo(godAdditionalTowerAttackSpeed, kind, value); }
  void GodAddRange(TowerKind kind, float value) { AddTo(godAdditionalTowerRange, kind, value); }

  static void AddTo(KindTable& table, TowerKind kind, float value);
  static void ReplaceEntries(KindTable& target, const KindTable& source);
  static float ValueOf(const KindTable& table, TowerKind kind);

  std::shared_ptr<const Config> config_;
};
