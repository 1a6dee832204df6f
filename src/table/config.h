// Config: the registry of the game-design tables that the battle layer reads, loaded once from
// "Config.bin" in the content packages (Instance) and kept for the life of the process.
//
// Rows are shared by reference: a lookup returns the registry's own row, and a change made to
// it is seen by every later user. Each lookup Get<Table>By<Key>(key, def) returns the row with
// that key, else def when one is given, else nothing after writing
// "Get<Table>By<Key> failed, <Key>: <key>" through TableLogger.
//
// The load checks the header; a file that fails it logs "combin file crack!" and leaves no
// registry, so the next access tries again. A malformed body, a key given twice, an enemy
// group's Seq outside 1 to 10 or a troop text that is not a list of integers throws; nothing is
// published then either. After reading, Preset derives the wave lists, troop lists, tower
// attack tables and tower lines.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/dictionary.h"
#include "core/list.h"
#include "table/blessing_define.h"
#include "table/buff_define.h"
#include "table/bullet_define.h"
#include "table/common_define.h"
#include "table/effect_define.h"
#include "table/enemy_group_define.h"
#include "table/god_define.h"
#include "table/god_skin_define.h"
#include "table/level_challenge_define.h"
#include "table/level_world_define.h"
#include "table/level_world_map_define.h"
#include "table/model_define.h"
#include "table/modular_unlock_define.h"
#include "table/monster_define.h"
#include "table/rune_define.h"
#include "table/skill_define.h"
#include "table/table_logger.h"
#include "table/tech_card_upgrade_define.h"
#include "table/tech_define.h"
#include "table/tower_addition_all_define.h"
#include "table/tower_addition_level_define.h"
#include "table/tower_card_define.h"
#include "table/tower_card_upgrade_define.h"
#include "table/tower_define.h"
#include "table/tower_upgrade_define.h"
#include "table/units_define.h"

class TableReader;
class RowArena;

class Config {
 public:
  template <typename R>
  using Rows = core::List<std::shared_ptr<R>>;
  template <typename K, typename R>
  using Index = std::unordered_map<K, std::shared_ptr<R>>;

  // Reports a data error to the game's error reporting: (type, message). The script host sets
  // it to its CaptureException; unset, reports are dropped (the caller logs them anyway).
  using ErrorCapture = std::function<void(const std::string& type, const std::string& message)>;

  ::TableLogger TableLogger;

  // The tables in file order.
  Rows<BlessingDefine> Blessing;
  Rows<BuffDefine> Buff;
  Rows<BulletDefine> Bullet;
  Rows<CommonDefine> Common;
  Rows<EffectDefine> Effect;
  Rows<MonsterDefine> Monster;
  Rows<EnemyGroupDefine> EnemyGroup;
  Rows<GodDefine> God;
  Rows<GodSkinDefine> GodSkin;
  Rows<LevelChallengeDefine> LevelChallenge;
  Rows<LevelWorldDefine> LevelWorld;
  Rows<LevelWorldMapDefine> LevelWorldMap;
  Rows<ModelDefine> Model;
  Rows<ModularUnlockDefine> ModularUnlock;
  Rows<RuneDefine> Rune;
  Rows<SkillDefine> Skill;
  Rows<TechDefine> Tech;
  Rows<TechCardUpgradeDefine> TechCardUpgrade;
  Rows<TowerDefine> Tower;
  Rows<TowerAdditionAllDefine> TowerAdditionAll;
  Rows<TowerAdditionLevelDefine> TowerAdditionLevel;
  Rows<TowerCardDefine> TowerCard;
  Rows<TowerCardUpgradeDefine> TowerCardUpgrade;
  Rows<TowerUpgradeDefine> TowerUpgrade;
  Rows<UnitsDefine> Units;

  // Tower line (TowerDefine.UpgradeType) -> the tower types of that line, in table order.
  core::Dictionary<std::int32_t, core::List<std::int32_t>> towerUpgradeType;

  // The registry, loaded on first use from "Config.bin" through the package store; null when
  // the file fails its header check (logged). Throws when the file is missing or malformed.
  static const std::shared_ptr<Config>& Instance();

  // Loads a registry from the bytes of a table file without storing it as the instance: null
  // when the header check fails ("combin file crack!" on the engine's error log), else the
  // registry with its indexes built and Preset run. Throws as Instance does.
  static std::shared_ptr<Config> Load(std::span<const std::uint8_t> file);

  static void SetErrorCapture(ErrorCapture capture);

  // The build identifier the load expects in the header.
  static std::string_view GetBuildID();

  std::shared_ptr<BlessingDefine> GetBlessingById(std::int32_t id, const std::shared_ptr<BlessingDefine>& def = nullptr) const;
  std::shared_ptr<BuffDefine> GetBuffById(std::int32_t id, const std::shared_ptr<BuffDefine>& def = nullptr) const;
  std::shared_ptr<BulletDefine> GetBulletById(std::int32_t id, const std::shared_ptr<BulletDefine>& def = nullptr) const;
  std::shared_ptr<EffectDefine> GetEffectById(std::int32_t id, const std::shared_ptr<EffectDefine>& def = nullptr) const;
  std::shared_ptr<MonsterDefine> GetMonsterById(std::int32_t id, const std::shared_ptr<MonsterDefine>& def = nullptr) const;
  std::shared_ptr<EnemyGroupDefine> GetEnemyGroupById(std::int32_t id,
                                                      const std::shared_ptr<EnemyGroupDefine>& def = nullptr) const;
  std::shared_ptr<GodDefine> GetGodById(std::int32_t id, const std::shared_ptr<GodDefine>& def = nullptr) const;
  std::shared_ptr<GodSkinDefine> GetGodSkinById(std::int32_t id, const std::shared_ptr<GodSkinDefine>& def = nullptr) const;
  std::shared_ptr<LevelChallengeDefine> GetLevelChallengeById(
      std::int32_t id, const std::shared_ptr<LevelChallengeDefine>& def = nullptr) const;
  std::shared_ptr<LevelWorldDefine> GetLevelWorldById(std::int32_t id,
                                                      const std::shared_ptr<LevelWorldDefine>& def = nullptr) const;
  std::shared_ptr<LevelWorldMapDefine> GetLevelWorldMapById(
      std::int32_t id, const std::shared_ptr<LevelWorldMapDefine>& def = nullptr) const;
  // Exact, case-sensitive match of the model name.
  std::shared_ptr<ModelDefine> GetModelByModel(const std::string& model, const std::shared_ptr<ModelDefine>& def = nullptr) const;
  std::shared_ptr<ModularUnlockDefine> GetModularUnlockById(
      std::int32_t id, const std::shared_ptr<ModularUnlockDefine>& def = nullptr) const;
  // A missing key is logged by its enumerator name ("UnlockType: RainbowTime").
  std::shared_ptr<ModularUnlockDefine> GetModularUnlockByUnlockType(
      ::UnlockType unlockType, const std::shared_ptr<ModularUnlockDefine>& def = nullptr) const;
  std::shared_ptr<RuneDefine> GetRuneById(std::int32_t id, const std::shared_ptr<RuneDefine>& def = nullptr) const;
  std::shared_ptr<SkillDefine> GetSkillById(std::int32_t id, const std::shared_ptr<SkillDefine>& def = nullptr) const;
  std::shared_ptr<TechDefine> GetTechByType(std::int32_t type, const std::shared_ptr<TechDefine>& def = nullptr) const;
  std::shared_ptr<TechCardUpgradeDefine> GetTechCardUpgradeByLevel(
      std::int32_t level, const std::shared_ptr<TechCardUpgradeDefine>& def = nullptr) const;
  std::shared_ptr<TowerDefine> GetTowerByType(std::int32_t type, const std::shared_ptr<TowerDefine>& def = nullptr) const;
  std::shared_ptr<TowerAdditionAllDefine> GetTowerAdditionAllById(
      std::int32_t id, const std::shared_ptr<TowerAdditionAllDefine>& def = nullptr) const;
  std::shared_ptr<TowerAdditionLevelDefine> GetTowerAdditionLevelById(
      std::int32_t id, const std::shared_ptr<TowerAdditionLevelDefine>& def = nullptr) const;
  std::shared_ptr<TowerCardDefine> GetTowerCardByUpgradeType(std::int32_t upgradeType,
                                                             const std::shared_ptr<TowerCardDefine>& def = nullptr) const;
  std::shared_ptr<TowerCardUpgradeDefine> GetTowerCardUpgradeById(
      std::int32_t id, const std::shared_ptr<TowerCardUpgradeDefine>& def = nullptr) const;
  std::shared_ptr<TowerUpgradeDefine> GetTowerUpgradeByLevel(
      std::int32_t level, const std::shared_ptr<TowerUpgradeDefine>& def = nullptr) const;
  std::shared_ptr<UnitsDefine> GetUnitsById(std::int32_t id, const std::shared_ptr<UnitsDefine>& def = nullptr) const;

  // The first Common row: the common settings. Without one, "GetCommon failed, no Common row"
  // goes through TableLogger and the result is null.
  std::shared_ptr<CommonDefine> GetCommon() const;

  // The tower types of a tower line, in table order. Throws std::out_of_range for a line
  // without towers.
  core::List<std::int32_t> GetTowerTypeList(std::int32_t tup) const;

  // Empties every table and index; towerUpgradeType and the instance stay.
  void Clear();

  // The top-level record routine: appends every row to its table, then builds the indexes.
  // Rows are allocated from `arena`. Throws TableFormatError or ConfigError.
  static void Deserialize(Config& ins, TableReader& reader, const std::shared_ptr<RowArena>& arena);

  // The derivations after loading, in order: campaign wave lists, troop lists, tower attack
  // tables, tower lines. Throws ConfigError for a bad Seq or troop text.
  void Preset();

 private:
  void BuildIndexes();
  void PresetWaveLists();
  void PresetTroopLists();
  void PresetTowerAttack();
  void PresetTowerLines();
  static void ReportError(const std::string& type, const std::string& message);

  Index<std::int32_t, BlessingDefine> _BlessingById;
  Index<std::int32_t, BuffDefine> _BuffById;
  Index<std::int32_t, BulletDefine> _BulletById;
  Index<std::int32_t, EffectDefine> _EffectById;
  Index<std::int32_t, MonsterDefine> _MonsterById;
  Index<std::int32_t, EnemyGroupDefine> _EnemyGroupById;
  Index<std::int32_t, GodDefine> _GodById;
  Index<std::int32_t, GodSkinDefine> _GodSkinById;
  Index<std::int32_t, LevelChallengeDefine> _LevelChallengeById;
  Index<std::int32_t, LevelWorldDefine> _LevelWorldById;
  Index<std::int32_t, LevelWorldMapDefine> _LevelWorldMapById;
  Index<std::string, ModelDefine> _ModelByModel;
  Index<std::int32_t, ModularUnlockDefine> _ModularUnlockById;
  Index<::UnlockType, ModularUnlockDefine> _ModularUnlockByUnlockType;
  Index<std::int32_t, RuneDefine> _RuneById;
  Index<std::int32_t, SkillDefine> _SkillById;
  Index<std::int32_t, TechDefine> _TechByType;
  Index<std::int32_t, TechCardUpgradeDefine> _TechCardUpgradeByLevel;
  Index<std::int32_t, TowerDefine> _TowerByType;
  Index<std::int32_t, TowerAdditionAllDefine> _TowerAdditionAllById;
  Index<std::int32_t, TowerAdditionLevelDefine> _TowerAdditionLevelById;
  Index<std::int32_t, TowerCardDefine> _TowerCardByUpgradeType;
  Index<std::int32_t, TowerCardUpgradeDefine> _TowerCardUpgradeById;
  Index<std::int32_t, TowerUpgradeDefine> _TowerUpgradeByLevel;
  Index<std::int32_t, UnitsDefine> _UnitsById;

  static std::shared_ptr<Config> instance;
};
