/*
 * Turns the bytes of a table file into a filled Config and answers the lookups that are not plain
 * index finds. Load runs the stages in sequence: header check, tagged rows, indexes, then Preset.
 * Lists and indexes share the same row objects, so a row is reachable both by file position and by
 * key. Instance stores what Load returns, and later calls return it without reading the file
 * again.
 */
#include "table/config.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "package/package_loader.h"
#include "platform/engine/console.h"
#include "table/config_error.h"
#include "table/row_allocator.h"
#include "table/table_catalog.h"
#include "table/table_reader.h"
#include "table/table_wire_type.h"

std::shared_ptr<Config> Config::instance;

namespace {

constexpr std::string_view kConfigFile = "Config.bin";

// The function-local static is built on first use, so a capture can be set during static
// initialization, whatever order the source files initialize in.
Config::ErrorCapture& Capture() {
  static Config::ErrorCapture capture;
  return capture;
}

}  // namespace

const std::shared_ptr<Config>& Config::Instance() {
  if (instance) return instance;
  const auto file = Halvern::PackageLoader::ReadAllBytes(kConfigFile);
  if (!file) throw ConfigError(std::string(kConfigFile) + " is not in the content packages");
  // The assignment happens only after Load returns, so an exception leaves instance null. It is
  // also still null while Preset runs: code there that called Instance would start a second load.
  instance = Load(*file);
  return instance;
}

std::shared_ptr<Config> Config::Load(std::span<const std::uint8_t> file) {
  TableStream stream(file);
  TableReader reader(stream);
  auto config = std::make_shared<Config>();
  // The header has to be consumed first, because the rows are read from the same stream through
  // the same reader.
  if (reader.ReadHeader(GetBuildID()) != HeaderCheck::Ok) {
    engine::ConsoleWrite(engine::ConsoleType::Error, "combin file crack!");
    return nullptr;
  }
  Deserialize(*config, reader, std::make_shared<RowArena>());
  // Attached before Preset so that whatever Preset logs through this logger reaches the engine
  // log.
  config->TableLogger.AddSink(TableLogger::EngineLogSink());
  config->Preset();
  return config;
}

void Config::SetErrorCapture(ErrorCapture capture) { Capture() = std::move(capture); }

void Config::ReportError(const std::string& type, const std::string& message) {
  // An empty std::function throws when called, hence the test.
  if (Capture()) Capture()(type, message);
}

std::string_view Config::GetBuildID() { return TableCatalog::kBuildId; }

void Config::Deserialize(Config& ins, TableReader& reader, const std::shared_ptr<RowArena>& arena) {
  while (const auto tag = reader.ReadTag()) {
    const TableEntry* table = TableCatalog::FindByFieldNumber(TableTagField(*tag));
    // A known field number with a different wire type takes the same path as an unknown field, so
    // ReadRow is entered only for a tag marked as a table row.
    if (table && TableTagWire(*tag) == static_cast<std::uint32_t>(TableWireType::TableRow)) {
      table->ReadRow(reader, ins, arena);
    } else {
      reader.UnknownTag(*tag);
    }
  }
  // Indexing covers whole lists, not just the new rows: a second Deserialize into the same Config
  // without Clear would insert the old keys again and throw ConfigError.
  ins.BuildIndexes();
}

// Each index copies the key when the row is inserted, so changing row->Id later does not move the
// row to another key. Two Buff rows with Id 7 stop the load with "table Buff holds Id 7 more than
// once". Common has no index.
void Config::BuildIndexes() {
  for (const auto& row : Blessing) _BlessingById.Insert(row->Id, row, "Blessing", "Id");
  for (const auto& row : Buff) _BuffById.Insert(row->Id, row, "Buff", "Id");
  for (const auto& row : Bullet) _BulletById.Insert(row->Id, row, "Bullet", "Id");
  for (const auto& row : Effect) _EffectById.Insert(row->Id, row, "Effect", "Id");
  for (const auto& row : Monster) _MonsterById.Insert(row->Id, row, "Monster", "Id");
  for (const auto& row : EnemyGroup) _EnemyGroupById.Insert(row->Id, row, "EnemyGroup", "Id");
  for (const auto& row : God) _GodById.Insert(row->Id, row, "God", "Id");
  for (const auto& row : GodSkin) _GodSkinById.Insert(row->Id, row, "GodSkin", "Id");
  for (const auto& row : LevelChallenge) _LevelChallengeById.Insert(row->Id, row, "LevelChallenge", "Id");
  for (const auto& row : LevelWorld) _LevelWorldById.Insert(row->Id, row, "LevelWorld", "Id");
  for (const auto& row : LevelWorldMap) _LevelWorldMapById.Insert(row->Id, row, "LevelWorldMap", "Id");
  for (const auto& row : Model) _ModelByModel.Insert(row->Model, row, "Model", "Model");
  // Both keys must be unique: rows with Ids 1 and 2 that share an UnlockType pass the first insert
  // and throw at the second.
  for (const auto& row : ModularUnlock) {
    _ModularUnlockById.Insert(row->Id, row, "ModularUnlock", "Id");
    _ModularUnlockByUnlockType.Insert(row->UnlockType, row, "ModularUnlock", "UnlockType");
  }
  for (const auto& row : Rune) _RuneById.Insert(row->Id, row, "Rune", "Id");
  for (const auto& row : Skill) _SkillById.Insert(row->Id, row, "Skill", "Id");
  for (const auto& row : Tech) _TechByType.Insert(row->Type, row, "Tech", "Type");
  for (const auto& row : TechCardUpgrade) _TechCardUpgradeByLevel.Insert(row->Level, row, "TechCardUpgrade", "Level");
  for (const auto& row : Tower) _TowerByType.Insert(row->Type, row, "Tower", "Type");
  for (const auto& row : TowerAdditionAll) _TowerAdditionAllById.Insert(row->Id, row, "TowerAdditionAll", "Id");
  for (const auto& row : TowerAdditionLevel) _TowerAdditionLevelById.Insert(row->Id, row, "TowerAdditionLevel", "Id");
  for (const auto& row : TowerCard) _TowerCardByUpgradeType.Insert(row->UpgradeType, row, "TowerCard", "UpgradeType");
  for (const auto& row : TowerCardUpgrade) _TowerCardUpgradeById.Insert(row->Id, row, "TowerCardUpgrade", "Id");
  for (const auto& row : TowerUpgrade) _TowerUpgradeByLevel.Insert(row->Level, row, "TowerUpgrade", "Level");
  for (const auto& row : Units) _UnitsById.Insert(row->Id, row, "Units", "Id");
}

const std::shared_ptr<CommonDefine>& Config::GetCommon() const {
  // Gives the null result static storage, since the method returns a reference.
  static const std::shared_ptr<CommonDefine> none;
  if (!Common.Empty()) [[likely]] {
    return Common[0];
  }
  TableLogger.Error("GetCommon failed, no Common row");
  return none;
}

// Relies on Preset having filled towerUpgradeType; before that, any line throws. Unlike the keyed
// lookups, a miss here is not logged.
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
  // The indexes hold their own references to the rows, so they must be emptied along with the
  // lists; otherwise old rows stay alive and reloading the same keys throws.
  _BlessingById.Clear();
  _BuffById.Clear();
  _BulletById.Clear();
  _EffectById.Clear();
  _MonsterById.Clear();
  _EnemyGroupById.Clear();
  _GodById.Clear();
  _GodSkinById.Clear();
  _LevelChallengeById.Clear();
  _LevelWorldById.Clear();
  _LevelWorldMapById.Clear();
  _ModelByModel.Clear();
  _ModularUnlockById.Clear();
  _ModularUnlockByUnlockType.Clear();
  _RuneById.Clear();
  _SkillById.Clear();
  _TechByType.Clear();
  _TechCardUpgradeByLevel.Clear();
  _TowerByType.Clear();
  _TowerAdditionAllById.Clear();
  _TowerAdditionLevelById.Clear();
  _TowerCardByUpgradeType.Clear();
  _TowerCardUpgradeById.Clear();
  _TowerUpgradeByLevel.Clear();
  _UnitsById.Clear();
}
