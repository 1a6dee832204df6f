// Config: the registry of the game-design tables that the battle layer reads, loaded once from
// "Config.bin" in the content packages (Instance) and kept for the life of the process.
//
// Rows are shared by reference: a lookup returns the registry's own row, and a change made to
// it is seen by every later user. Each lookup Get<Table>By<Key>(key) returns the row with that
// key, or null after writing "Get<Table>By<Key> failed, <Key>: <key>" through TableLogger; the
// result refers to the registry's own pointer (valid until Clear), so reading a row through it
// costs no reference count. Get<Table>By<Key>(key, def) returns a copy: the row, else def when
// it is not null, else null with the same line.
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

#include "core/dictionary.h"
#include "core/list.h"
#include "table/records/blessing_define.h"
#include "table/records/buff_define.h"
#include "table/records/bullet_define.h"
#include "table/records/common_define.h"
#include "table/config_index.h"
#include "table/records/effect_define.h"
#include "table/records/enemy_group_define.h"
#include "table/records/god_define.h"
#include "table/records/god_skin_define.h"
#include "table/records/level_challenge_define.h"
#include "table/records/level_world_define.h"
#include "table/records/level_world_map_define.h"
#include "table/records/model_define.h"
#include "table/records/modular_unlock_define.h"
#include "table/records/monster_define.h"
#include "table/records/rune_define.h"
#include "table/records/skill_define.h"
#include "table/table_logger.h"
#include "table/records/tech_card_upgrade_define.h"
#include "table/records/tech_define.h"
#include "table/records/tower_addition_all_define.h"
#include "table/records/tower_addition_level_define.h"
#include "table/records/tower_card_define.h"
#include "table/records/tower_card_upgrade_define.h"
#include "table/records/tower_define.h"
#include "table/records/tower_upgrade_define.h"
#include "table/records/units_define.h"

class TableReader;
class RowArena;

class Config {
 public:
  template <typename R>
  using Rows = core::List<std::shared_ptr<R>>;

  // Reports a data error to the game's error reporting: (type, message). The script host sets
  // it to its CaptureException; unset, reports are dropped (the caller logs them anyway).
  using ErrorCapture = std::function<void(const std::string& type, const std::string& message)>;

  Config() = default;
  // A registry owns its indexes; rows are shared, registries are not copied.
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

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

  const std::shared_ptr<BlessingDefine>& GetBlessingById(std::int32_t id) const {
    return _BlessingById.Find(id, TableLogger, "GetBlessingById failed, Id: ");
  }
  std::shared_ptr<BlessingDefine> GetBlessingById(std::int32_t id, const std::shared_ptr<BlessingDefine>& def) const {
    return _BlessingById.FindOr(id, def, TableLogger, "GetBlessingById failed, Id: ");
  }
  const std::shared_ptr<BuffDefine>& GetBuffById(std::int32_t id) const {
    return _BuffById.Find(id, TableLogger, "GetBuffById failed, Id: ");
  }
  std::shared_ptr<BuffDefine> GetBuffById(std::int32_t id, const std::shared_ptr<BuffDefine>& def) const {
    return _BuffById.FindOr(id, def, TableLogger, "GetBuffById failed, Id: ");
  }
  const std::shared_ptr<BulletDefine>& GetBulletById(std::int32_t id) const {
    return _BulletById.Find(id, TableLogger, "GetBulletById failed, Id: ");
  }
  std::shared_ptr<BulletDefine> GetBulletById(std::int32_t id, const std::shared_ptr<BulletDefine>& def) const {
    return _BulletById.FindOr(id, def, TableLogger, "GetBulletById failed, Id: ");
  }
  const std::shared_ptr<EffectDefine>& GetEffectById(std::int32_t id) const {
    return _EffectById.Find(id, TableLogger, "GetEffectById failed, Id: ");
  }
  std::shared_ptr<EffectDefine> GetEffectById(std::int32_t id, const std::shared_ptr<EffectDefine>& def) const {
    return _EffectById.FindOr(id, def, TableLogger, "GetEffectById failed, Id: ");
  }
  const std::shared_ptr<MonsterDefine>& GetMonsterById(std::int32_t id) const {
    return _MonsterById.Find(id, TableLogger, "GetMonsterById failed, Id: ");
  }
  std::shared_ptr<MonsterDefine> GetMonsterById(std::int32_t id, const std::shared_ptr<MonsterDefine>& def) const {
    return _MonsterById.FindOr(id, def, TableLogger, "GetMonsterById failed, Id: ");
  }
  const std::shared_ptr<EnemyGroupDefine>& GetEnemyGroupById(std::int32_t id) const {
    return _EnemyGroupById.Find(id, TableLogger, "GetEnemyGroupById failed, Id: ");
  }
  std::shared_ptr<EnemyGroupDefine> GetEnemyGroupById(std::int32_t id,
                                                      const std::shared_ptr<EnemyGroupDefine>& def) const {
    return _EnemyGroupById.FindOr(id, def, TableLogger, "GetEnemyGroupById failed, Id: ");
  }
  const std::shared_ptr<GodDefine>& GetGodById(std::int32_t id) const {
    return _GodById.Find(id, TableLogger, "GetGodById failed, Id: ");
  }
  std::shared_ptr<GodDefine> GetGodById(std::int32_t id, const std::shared_ptr<GodDefine>& def) const {
    return _GodById.FindOr(id, def, TableLogger, "GetGodById failed, Id: ");
  }
  const std::shared_ptr<GodSkinDefine>& GetGodSkinById(std::int32_t id) const {
    return _GodSkinById.Find(id, TableLogger, "GetGodSkinById failed, Id: ");
  }
  std::shared_ptr<GodSkinDefine> GetGodSkinById(std::int32_t id, const std::shared_ptr<GodSkinDefine>& def) const {
    return _GodSkinById.FindOr(id, def, TableLogger, "GetGodSkinById failed, Id: ");
  }
  const std::shared_ptr<LevelChallengeDefine>& GetLevelChallengeById(std::int32_t id) const {
    return _LevelChallengeById.Find(id, TableLogger, "GetLevelChallengeById failed, Id: ");
  }
  std::shared_ptr<LevelChallengeDefine> GetLevelChallengeById(std::int32_t id,
                                                              const std::shared_ptr<LevelChallengeDefine>& def) const {
    return _LevelChallengeById.FindOr(id, def, TableLogger, "GetLevelChallengeById failed, Id: ");
  }
  const std::shared_ptr<LevelWorldDefine>& GetLevelWorldById(std::int32_t id) const {
    return _LevelWorldById.Find(id, TableLogger, "GetLevelWorldById failed, Id: ");
  }
  std::shared_ptr<LevelWorldDefine> GetLevelWorldById(std::int32_t id,
                                                      const std::shared_ptr<LevelWorldDefine>& def) const {
    return _LevelWorldById.FindOr(id, def, TableLogger, "GetLevelWorldById failed, Id: ");
  }
  const std::shared_ptr<LevelWorldMapDefine>& GetLevelWorldMapById(std::int32_t id) const {
    return _LevelWorldMapById.Find(id, TableLogger, "GetLevelWorldMapById failed, Id: ");
  }
  std::shared_ptr<LevelWorldMapDefine> GetLevelWorldMapById(std::int32_t id,
                                                            const std::shared_ptr<LevelWorldMapDefine>& def) const {
    return _LevelWorldMapById.FindOr(id, def, TableLogger, "GetLevelWorldMapById failed, Id: ");
  }
  // Exact, case-sensitive match of the model name.
  const std::shared_ptr<ModelDefine>& GetModelByModel(const std::string& model) const {
    return _ModelByModel.Find(model, TableLogger, "GetModelByModel failed, Model: ");
  }
  std::shared_ptr<ModelDefine> GetModelByModel(const std::string& model,
                                               const std::shared_ptr<ModelDefine>& def) const {
    return _ModelByModel.FindOr(model, def, TableLogger, "GetModelByModel failed, Model: ");
  }
  const std::shared_ptr<ModularUnlockDefine>& GetModularUnlockById(std::int32_t id) const {
    return _ModularUnlockById.Find(id, TableLogger, "GetModularUnlockById failed, Id: ");
  }
  std::shared_ptr<ModularUnlockDefine> GetModularUnlockById(std::int32_t id,
                                                            const std::shared_ptr<ModularUnlockDefine>& def) const {
    return _ModularUnlockById.FindOr(id, def, TableLogger, "GetModularUnlockById failed, Id: ");
  }
  // A missing key is logged by its enumerator name ("UnlockType: RainbowTime").
  const std::shared_ptr<ModularUnlockDefine>& GetModularUnlockByUnlockType(::UnlockType unlockType) const {
    return _ModularUnlockByUnlockType.Find(unlockType, TableLogger,
                                           "GetModularUnlockByUnlockType failed, UnlockType: ");
  }
  std::shared_ptr<ModularUnlockDefine> GetModularUnlockByUnlockType(
      ::UnlockType unlockType, const std::shared_ptr<ModularUnlockDefine>& def) const {
    return _ModularUnlockByUnlockType.FindOr(unlockType, def, TableLogger,
                                             "GetModularUnlockByUnlockType failed, UnlockType: ");
  }
  const std::shared_ptr<RuneDefine>& GetRuneById(std::int32_t id) const {
    return _RuneById.Find(id, TableLogger, "GetRuneById failed, Id: ");
  }
  std::shared_ptr<RuneDefine> GetRuneById(std::int32_t id, const std::shared_ptr<RuneDefine>& def) const {
    return _RuneById.FindOr(id, def, TableLogger, "GetRuneById failed, Id: ");
  }
  const std::shared_ptr<SkillDefine>& GetSkillById(std::int32_t id) const {
    return _SkillById.Find(id, TableLogger, "GetSkillById failed, Id: ");
  }
  std::shared_ptr<SkillDefine> GetSkillById(std::int32_t id, const std::shared_ptr<SkillDefine>& def) const {
    return _SkillById.FindOr(id, def, TableLogger, "GetSkillById failed, Id: ");
  }
  const std::shared_ptr<TechDefine>& GetTechByType(std::int32_t type) const {
    return _TechByType.Find(type, TableLogger, "GetTechByType failed, Type: ");
  }
  std::shared_ptr<TechDefine> GetTechByType(std::int32_t type, const std::shared_ptr<TechDefine>& def) const {
    return _TechByType.FindOr(type, def, TableLogger, "GetTechByType failed, Type: ");
  }
  const std::shared_ptr<TechCardUpgradeDefine>& GetTechCardUpgradeByLevel(std::int32_t level) const {
    return _TechCardUpgradeByLevel.Find(level, TableLogger, "GetTechCardUpgradeByLevel failed, Level: ");
  }
  std::shared_ptr<TechCardUpgradeDefine> GetTechCardUpgradeByLevel(
      std::int32_t level, const std::shared_ptr<TechCardUpgradeDefine>& def) const {
    return _TechCardUpgradeByLevel.FindOr(level, def, TableLogger, "GetTechCardUpgradeByLevel failed, Level: ");
  }
  const std::shared_ptr<TowerDefine>& GetTowerByType(std::int32_t type) const {
    return _TowerByType.Find(type, TableLogger, "GetTowerByType failed, Type: ");
  }
  std::shared_ptr<TowerDefine> GetTowerByType(std::int32_t type, const std::shared_ptr<TowerDefine>& def) const {
    return _TowerByType.FindOr(type, def, TableLogger, "GetTowerByType failed, Type: ");
  }
  const std::shared_ptr<TowerAdditionAllDefine>& GetTowerAdditionAllById(std::int32_t id) const {
    return _TowerAdditionAllById.Find(id, TableLogger, "GetTowerAdditionAllById failed, Id: ");
  }
  std::shared_ptr<TowerAdditionAllDefine> GetTowerAdditionAllById(
      std::int32_t id, const std::shared_ptr<TowerAdditionAllDefine>& def) const {
    return _TowerAdditionAllById.FindOr(id, def, TableLogger, "GetTowerAdditionAllById failed, Id: ");
  }
  const std::shared_ptr<TowerAdditionLevelDefine>& GetTowerAdditionLevelById(std::int32_t id) const {
    return _TowerAdditionLevelById.Find(id, TableLogger, "GetTowerAdditionLevelById failed, Id: ");
  }
  std::shared_ptr<TowerAdditionLevelDefine> GetTowerAdditionLevelById(
      std::int32_t id, const std::shared_ptr<TowerAdditionLevelDefine>& def) const {
    return _TowerAdditionLevelById.FindOr(id, def, TableLogger, "GetTowerAdditionLevelById failed, Id: ");
  }
  const std::shared_ptr<TowerCardDefine>& GetTowerCardByUpgradeType(std::int32_t upgradeType) const {
    return _TowerCardByUpgradeType.Find(upgradeType, TableLogger, "GetTowerCardByUpgradeType failed, UpgradeType: ");
  }
  std::shared_ptr<TowerCardDefine> GetTowerCardByUpgradeType(std::int32_t upgradeType,
                                                             const std::shared_ptr<TowerCardDefine>& def) const {
    return _TowerCardByUpgradeType.FindOr(upgradeType, def, TableLogger,
                                          "GetTowerCardByUpgradeType failed, UpgradeType: ");
  }
  const std::shared_ptr<TowerCardUpgradeDefine>& GetTowerCardUpgradeById(std::int32_t id) const {
    return _TowerCardUpgradeById.Find(id, TableLogger, "GetTowerCardUpgradeById failed, Id: ");
  }
  std::shared_ptr<TowerCardUpgradeDefine> GetTowerCardUpgradeById(
      std::int32_t id, const std::shared_ptr<TowerCardUpgradeDefine>& def) const {
    return _TowerCardUpgradeById.FindOr(id, def, TableLogger, "GetTowerCardUpgradeById failed, Id: ");
  }
  const std::shared_ptr<TowerUpgradeDefine>& GetTowerUpgradeByLevel(std::int32_t level) const {
    return _TowerUpgradeByLevel.Find(level, TableLogger, "GetTowerUpgradeByLevel failed, Level: ");
  }
  std::shared_ptr<TowerUpgradeDefine> GetTowerUpgradeByLevel(std::int32_t level,
                                                             const std::shared_ptr<TowerUpgradeDefine>& def) const {
    return _TowerUpgradeByLevel.FindOr(level, def, TableLogger, "GetTowerUpgradeByLevel failed, Level: ");
  }
  const std::shared_ptr<UnitsDefine>& GetUnitsById(std::int32_t id) const {
    return _UnitsById.Find(id, TableLogger, "GetUnitsById failed, Id: ");
  }
  std::shared_ptr<UnitsDefine> GetUnitsById(std::int32_t id, const std::shared_ptr<UnitsDefine>& def) const {
    return _UnitsById.FindOr(id, def, TableLogger, "GetUnitsById failed, Id: ");
  }

  // The first Common row: the common settings. Without one, "GetCommon failed, no Common row"
  // goes through TableLogger and the result is null. Valid until the table changes.
  const std::shared_ptr<CommonDefine>& GetCommon() const;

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

  ConfigIndex<std::int32_t, BlessingDefine> _BlessingById;
  ConfigIndex<std::int32_t, BuffDefine> _BuffById;
  ConfigIndex<std::int32_t, BulletDefine> _BulletById;
  ConfigIndex<std::int32_t, EffectDefine> _EffectById;
  ConfigIndex<std::int32_t, MonsterDefine> _MonsterById;
  ConfigIndex<std::int32_t, EnemyGroupDefine> _EnemyGroupById;
  ConfigIndex<std::int32_t, GodDefine> _GodById;
  ConfigIndex<std::int32_t, GodSkinDefine> _GodSkinById;
  ConfigIndex<std::int32_t, LevelChallengeDefine> _LevelChallengeById;
  ConfigIndex<std::int32_t, LevelWorldDefine> _LevelWorldById;
  ConfigIndex<std::int32_t, LevelWorldMapDefine> _LevelWorldMapById;
  ConfigIndex<std::string, ModelDefine> _ModelByModel;
  ConfigIndex<std::int32_t, ModularUnlockDefine> _ModularUnlockById;
  ConfigIndex<::UnlockType, ModularUnlockDefine> _ModularUnlockByUnlockType;
  ConfigIndex<std::int32_t, RuneDefine> _RuneById;
  ConfigIndex<std::int32_t, SkillDefine> _SkillById;
  ConfigIndex<std::int32_t, TechDefine> _TechByType;
  ConfigIndex<std::int32_t, TechCardUpgradeDefine> _TechCardUpgradeByLevel;
  ConfigIndex<std::int32_t, TowerDefine> _TowerByType;
  ConfigIndex<std::int32_t, TowerAdditionAllDefine> _TowerAdditionAllById;
  ConfigIndex<std::int32_t, TowerAdditionLevelDefine> _TowerAdditionLevelById;
  ConfigIndex<std::int32_t, TowerCardDefine> _TowerCardByUpgradeType;
  ConfigIndex<std::int32_t, TowerCardUpgradeDefine> _TowerCardUpgradeById;
  ConfigIndex<std::int32_t, TowerUpgradeDefine> _TowerUpgradeByLevel;
  ConfigIndex<std::int32_t, UnitsDefine> _UnitsById;

  static std::shared_ptr<Config> instance;
};
