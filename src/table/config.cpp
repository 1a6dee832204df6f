#include "table/config.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/format.h"
#include "package/package_loader.h"
#include "platform/engine/console.h"
#include "table/config_error.h"
#include "table/row_allocator.h"
#include "table/table_catalog.h"
#include "table/table_enum.h"
#include "table/table_reader.h"
#include "table/table_wire_type.h"

std::shared_ptr<Config> Config::instance;

namespace {

constexpr std::string_view kConfigFile = "Config.bin";

Config::ErrorCapture& Capture() {
  static Config::ErrorCapture capture;
  return capture;
}

std::string KeyText(std::int32_t key) { return std::to_string(key); }
const std::string& KeyText(const std::string& key) { return key; }
std::string KeyText(UnlockType key) {
  if (const auto name = TableEnumToName(key)) return std::string(*name);
  return std::to_string(static_cast<std::int32_t>(key));
}

// The shared body of every lookup: the row, else def, else the lookup's error line and null.
template <typename K, typename R, typename Key>
std::shared_ptr<R> Lookup(const Config::Index<K, R>& index, const Key& key, const std::shared_ptr<R>& def,
                          const TableLogger& logger, std::string_view failedLine) {
  const auto found = index.find(key);
  if (found != index.end()) return found->second;
  if (def) return def;
  logger.Error(core::FormatArgs(failedLine, KeyText(key)));
  return nullptr;
}

template <typename K, typename R, typename Key>
void Insert(Config::Index<K, R>& index, const Key& key, const std::shared_ptr<R>& row, std::string_view table,
            std::string_view keyName) {
  if (!index.emplace(key, row).second) {
    throw ConfigError("table " + std::string(table) + " holds " + std::string(keyName) + " " + KeyText(key) +
                      " more than once");
  }
}

}  // namespace

const std::shared_ptr<Config>& Config::Instance() {
  if (instance) return instance;
  const auto file = Halvern::PackageLoader::ReadAllBytes(kConfigFile);
  if (!file) throw ConfigError(std::string(kConfigFile) + " is not in the content packages");
  instance = Load(*file);
  return instance;
}

std::shared_ptr<Config> Config::Load(std::span<const std::uint8_t> file) {
  TableStream stream(file);
  TableReader reader(stream);
  auto config = std::make_shared<Config>();
  if (reader.ReadHeader(GetBuildID()) != HeaderCheck::Ok) {
    engine::ConsoleWrite(engine::ConsoleType::Error, "combin file crack!");
    return nullptr;
  }
  Deserialize(*config, reader, std::make_shared<RowArena>());
  config->TableLogger.AddSink(TableLogger::EngineLogSink());
  config->Preset();
  return config;
}

void Config::SetErrorCapture(ErrorCapture capture) { Capture() = std::move(capture); }

void Config::ReportError(const std::string& type, const std::string& message) {
  if (Capture()) Capture()(type, message);
}

std::string_view Config::GetBuildID() { return TableCatalog::kBuildId; }

void Config::Deserialize(Config& ins, TableReader& reader, const std::shared_ptr<RowArena>& arena) {
  while (const auto tag = reader.ReadTag()) {
    const TableEntry* table = TableCatalog::FindByFieldNumber(TableTagField(*tag));
    if (table && TableTagWire(*tag) == static_cast<std::uint32_t>(TableWireType::TableRow)) {
      table->ReadRow(reader, ins, arena);
    } else {
      reader.UnknownTag(*tag);
    }
  }
  ins.BuildIndexes();
}

void Config::BuildIndexes() {
  for (const auto& row : Blessing) Insert(_BlessingById, row->Id, row, "Blessing", "Id");
  for (const auto& row : Buff) Insert(_BuffById, row->Id, row, "Buff", "Id");
  for (const auto& row : Bullet) Insert(_BulletById, row->Id, row, "Bullet", "Id");
  for (const auto& row : Effect) Insert(_EffectById, row->Id, row, "Effect", "Id");
  for (const auto& row : Monster) Insert(_MonsterById, row->Id, row, "Monster", "Id");
  for (const auto& row : EnemyGroup) Insert(_EnemyGroupById, row->Id, row, "EnemyGroup", "Id");
  for (const auto& row : God) Insert(_GodById, row->Id, row, "God", "Id");
  for (const auto& row : GodSkin) Insert(_GodSkinById, row->Id, row, "GodSkin", "Id");
  for (const auto& row : LevelChallenge) Insert(_LevelChallengeById, row->Id, row, "LevelChallenge", "Id");
  for (const auto& row : LevelWorld) Insert(_LevelWorldById, row->Id, row, "LevelWorld", "Id");
  for (const auto& row : LevelWorldMap) Insert(_LevelWorldMapById, row->Id, row, "LevelWorldMap", "Id");
  for (const auto& row : Model) Insert(_ModelByModel, row->Model, row, "Model", "Model");
  for (const auto& row : ModularUnlock) {
    Insert(_ModularUnlockById, row->Id, row, "ModularUnlock", "Id");
    Insert(_ModularUnlockByUnlockType, row->UnlockType, row, "ModularUnlock", "UnlockType");
  }
  for (const auto& row : Rune) Insert(_RuneById, row->Id, row, "Rune", "Id");
  for (const auto& row : Skill) Insert(_SkillById, row->Id, row, "Skill", "Id");
  for (const auto& row : Tech) Insert(_TechByType, row->Type, row, "Tech", "Type");
  for (const auto& row : TechCardUpgrade) Insert(_TechCardUpgradeByLevel, row->Level, row, "TechCardUpgrade", "Level");
  for (const auto& row : Tower) Insert(_TowerByType, row->Type, row, "Tower", "Type");
  for (const auto& row : TowerAdditionAll) Insert(_TowerAdditionAllById, row->Id, row, "TowerAdditionAll", "Id");
  for (const auto& row : TowerAdditionLevel) Insert(_TowerAdditionLevelById, row->Id, row, "TowerAdditionLevel", "Id");
  for (const auto& row : TowerCard) Insert(_TowerCardByUpgradeType, row->UpgradeType, row, "TowerCard", "UpgradeType");
  for (const auto& row : TowerCardUpgrade) Insert(_TowerCardUpgradeById, row->Id, row, "TowerCardUpgrade", "Id");
  for (const auto& row : TowerUpgrade) Insert(_TowerUpgradeByLevel, row->Level, row, "TowerUpgrade", "Level");
  for (const auto& row : Units) Insert(_UnitsById, row->Id, row, "Units", "Id");
}

std::shared_ptr<BlessingDefine> Config::GetBlessingById(std::int32_t id, const std::shared_ptr<BlessingDefine>& def) const {
  return Lookup(_BlessingById, id, def, TableLogger, "GetBlessingById failed, Id: {0}");
}
std::shared_ptr<BuffDefine> Config::GetBuffById(std::int32_t id, const std::shared_ptr<BuffDefine>& def) const {
  return Lookup(_BuffById, id, def, TableLogger, "GetBuffById failed, Id: {0}");
}
std::shared_ptr<BulletDefine> Config::GetBulletById(std::int32_t id, const std::shared_ptr<BulletDefine>& def) const {
  return Lookup(_BulletById, id, def, TableLogger, "GetBulletById failed, Id: {0}");
}
std::shared_ptr<EffectDefine> Config::GetEffectById(std::int32_t id, const std::shared_ptr<EffectDefine>& def) const {
  return Lookup(_EffectById, id, def, TableLogger, "GetEffectById failed, Id: {0}");
}
std::shared_ptr<MonsterDefine> Config::GetMonsterById(std::int32_t id, const std::shared_ptr<MonsterDefine>& def) const {
  return Lookup(_MonsterById, id, def, TableLogger, "GetMonsterById failed, Id: {0}");
}
std::shared_ptr<EnemyGroupDefine> Config::GetEnemyGroupById(std::int32_t id,
                                                            const std::shared_ptr<EnemyGroupDefine>& def) const {
  return Lookup(_EnemyGroupById, id, def, TableLogger, "GetEnemyGroupById failed, Id: {0}");
}
std::shared_ptr<GodDefine> Config::GetGodById(std::int32_t id, const std::shared_ptr<GodDefine>& def) const {
  return Lookup(_GodById, id, def, TableLogger, "GetGodById failed, Id: {0}");
}
std::shared_ptr<GodSkinDefine> Config::GetGodSkinById(std::int32_t id, const std::shared_ptr<GodSkinDefine>& def) const {
  return Lookup(_GodSkinById, id, def, TableLogger, "GetGodSkinById failed, Id: {0}");
}
std::shared_ptr<LevelChallengeDefine> Config::GetLevelChallengeById(
    std::int32_t id, const std::shared_ptr<LevelChallengeDefine>& def) const {
  return Lookup(_LevelChallengeById, id, def, TableLogger, "GetLevelChallengeById failed, Id: {0}");
}
std::shared_ptr<LevelWorldDefine> Config::GetLevelWorldById(std::int32_t id,
                                                            const std::shared_ptr<LevelWorldDefine>& def) const {
  return Lookup(_LevelWorldById, id, def, TableLogger, "GetLevelWorldById failed, Id: {0}");
}
std::shared_ptr<LevelWorldMapDefine> Config::GetLevelWorldMapById(
    std::int32_t id, const std::shared_ptr<LevelWorldMapDefine>& def) const {
  return Lookup(_LevelWorldMapById, id, def, TableLogger, "GetLevelWorldMapById failed, Id: {0}");
}
std::shared_ptr<ModelDefine> Config::GetModelByModel(const std::string& model,
                                                     const std::shared_ptr<ModelDefine>& def) const {
  return Lookup(_ModelByModel, model, def, TableLogger, "GetModelByModel failed, Model: {0}");
}
std::shared_ptr<ModularUnlockDefine> Config::GetModularUnlockById(
    std::int32_t id, const std::shared_ptr<ModularUnlockDefine>& def) const {
  return Lookup(_ModularUnlockById, id, def, TableLogger, "GetModularUnlockById failed, Id: {0}");
}
std::shared_ptr<ModularUnlockDefine> Config::GetModularUnlockByUnlockType(
    ::UnlockType unlockType, const std::shared_ptr<ModularUnlockDefine>& def) const {
  return Lookup(_ModularUnlockByUnlockType, unlockType, def, TableLogger,
                "GetModularUnlockByUnlockType failed, UnlockType: {0}");
}
std::shared_ptr<RuneDefine> Config::GetRuneById(std::int32_t id, const std::shared_ptr<RuneDefine>& def) const {
  return Lookup(_RuneById, id, def, TableLogger, "GetRuneById failed, Id: {0}");
}
std::shared_ptr<SkillDefine> Config::GetSkillById(std::int32_t id, const std::shared_ptr<SkillDefine>& def) const {
  return Lookup(_SkillById, id, def, TableLogger, "GetSkillById failed, Id: {0}");
}
std::shared_ptr<TechDefine> Config::GetTechByType(std::int32_t type, const std::shared_ptr<TechDefine>& def) const {
  return Lookup(_TechByType, type, def, TableLogger, "GetTechByType failed, Type: {0}");
}
std::shared_ptr<TechCardUpgradeDefine> Config::GetTechCardUpgradeByLevel(
    std::int32_t level, const std::shared_ptr<TechCardUpgradeDefine>& def) const {
  return Lookup(_TechCardUpgradeByLevel, level, def, TableLogger, "GetTechCardUpgradeByLevel failed, Level: {0}");
}
std::shared_ptr<TowerDefine> Config::GetTowerByType(std::int32_t type, const std::shared_ptr<TowerDefine>& def) const {
  return Lookup(_TowerByType, type, def, TableLogger, "GetTowerByType failed, Type: {0}");
}
std::shared_ptr<TowerAdditionAllDefine> Config::GetTowerAdditionAllById(
    std::int32_t id, const std::shared_ptr<TowerAdditionAllDefine>& def) const {
  return Lookup(_TowerAdditionAllById, id, def, TableLogger, "GetTowerAdditionAllById failed, Id: {0}");
}
std::shared_ptr<TowerAdditionLevelDefine> Config::GetTowerAdditionLevelById(
    std::int32_t id, const std::shared_ptr<TowerAdditionLevelDefine>& def) const {
  return Lookup(_TowerAdditionLevelById, id, def, TableLogger, "GetTowerAdditionLevelById failed, Id: {0}");
}
std::shared_ptr<TowerCardDefine> Config::GetTowerCardByUpgradeType(std::int32_t upgradeType,
                                                                   const std::shared_ptr<TowerCardDefine>& def) const {
  return Lookup(_TowerCardByUpgradeType, upgradeType, def, TableLogger,
                "GetTowerCardByUpgradeType failed, UpgradeType: {0}");
}
std::shared_ptr<TowerCardUpgradeDefine> Config::GetTowerCardUpgradeById(
    std::int32_t id, const std::shared_ptr<TowerCardUpgradeDefine>& def) const {
  return Lookup(_TowerCardUpgradeById, id, def, TableLogger, "GetTowerCardUpgradeById failed, Id: {0}");
}
std::shared_ptr<TowerUpgradeDefine> Config::GetTowerUpgradeByLevel(
    std::int32_t level, const std::shared_ptr<TowerUpgradeDefine>& def) const {
  return Lookup(_TowerUpgradeByLevel, level, def, TableLogger, "GetTowerUpgradeByLevel failed, Level: {0}");
}
std::shared_ptr<UnitsDefine> Config::GetUnitsById(std::int32_t id, const std::shared_ptr<UnitsDefine>& def) const {
  return Lookup(_UnitsById, id, def, TableLogger, "GetUnitsById failed, Id: {0}");
}

std::shared_ptr<CommonDefine> Config::GetCommon() const {
  if (!Common.Empty()) return Common[0];
  TableLogger.Error("GetCommon failed, no Common row");
  return nullptr;
}

core::List<std::int32_t> Config::GetTowerTypeList(std::int32_t tup) const {
  const auto* types = towerUpgradeType.Find(tup);
  if (!types) throw std::out_of_range("GetTowerTypeList: no tower of upgrade type " + std::to_string(tup));
  return *types;
}

void Config::Clear() {
  Blessing.Clear();
  Buff.Clear();
  Bullet.Clear();
  Common.Clear();
  Effect.Clear();
  Monster.Clear();
  EnemyGroup.Clear();
  God.Clear();
  GodSkin.Clear();
  LevelChallenge.Clear();
  LevelWorld.Clear();
  LevelWorldMap.Clear();
  Model.Clear();
  ModularUnlock.Clear();
  Rune.Clear();
  Skill.Clear();
  Tech.Clear();
  TechCardUpgrade.Clear();
  Tower.Clear();
  TowerAdditionAll.Clear();
  TowerAdditionLevel.Clear();
  TowerCard.Clear();
  TowerCardUpgrade.Clear();
  TowerUpgrade.Clear();
  Units.Clear();
  _BlessingById.clear();
  _BuffById.clear();
  _BulletById.clear();
  _EffectById.clear();
  _MonsterById.clear();
  _EnemyGroupById.clear();
  _GodById.clear();
  _GodSkinById.clear();
  _LevelChallengeById.clear();
  _LevelWorldById.clear();
  _LevelWorldMapById.clear();
  _ModelByModel.clear();
  _ModularUnlockById.clear();
  _ModularUnlockByUnlockType.clear();
  _RuneById.clear();
  _SkillById.clear();
  _TechByType.clear();
  _TechCardUpgradeByLevel.clear();
  _TowerByType.clear();
  _TowerAdditionAllById.clear();
  _TowerAdditionLevelById.clear();
  _TowerCardByUpgradeType.clear();
  _TowerCardUpgradeById.clear();
  _TowerUpgradeByLevel.clear();
  _UnitsById.clear();
}
