// The table registry of the spawner and agent tests. Both read Config::Instance, which loads
// once per process through the package store, so the tables below are packed into a temporary
// bundle on first use and stay for the whole test binary.
//
// Levels (all on grids whose paths bend):
//   1: grid 1, one start; waves [101, 102, 999 (a group the tables lack)] and a wave slot short.
//   2: grid 2, two starts; ten waves of group 201.
//   3: grid 1; ten waves of group 301.
// Monster 9 has the pooled model "slime" (head height 1.5). Tower type 101 and god 6 for building; skill 300 (a sword's slash) with its configuration.
// Challenge 10: grid 1, one wave of group 301 with 1.5 times the monsters.
// Grid 1 (5 x 3): start top left, a wall across the middle row but for its right end, the end
// bottom left. Grid 2 (3 x 3): starts at both left corners, the end in the middle of the right.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "package/package_builder.h"
#include "package/package_loader.h"
#include "package/package_sources.h"
#include "package_fixtures.h"
#include "table/config.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"
#include "temp_dir.h"

namespace agenttest {

inline core::Bytes TableFile() {
  const std::vector<std::pair<std::string, std::string>> tables = {
      {"LevelWorldMap", R"([
          {"Id": 1, "SizeX": 5, "SizeY": 3, "MapStr": [8, 0, 0, 0, 0,  1, 1, 1, 1, 0,  9, 0, 0, 0, 0]},
          {"Id": 2, "SizeX": 3, "SizeY": 3, "MapStr": [8, 0, 0,  0, 0, 9,  8, 0, 0]}])"},
      {"LevelWorld", R"([
          {"Id": 1, "Style": 1, "MapId": 1, "Levels": [101, 102, 999], "AdditionHp": ["1"], "Gold": "1"},
          {"Id": 2, "Style": 1, "MapId": 2, "Levels": [201, 201, 201, 201, 201, 201, 201, 201, 201, 201],
           "AdditionHp": ["1"], "Gold": "1"},
          {"Id": 3, "Style": 1, "MapId": 1, "Levels": [301, 301, 301, 301, 301, 301, 301, 301, 301, 301],
           "AdditionHp": ["1"], "Gold": "1"}])"},
      {"LevelChallenge", R"([{"Id": 10, "Style": 1, "MapId": 1, "EnemyGroup": 301, "EnemyNumber": 1.5,
                              "AdditionHp": "1"}])"},
      {"EnemyGroup", R"([
          {"Id": 101, "Style": 1, "Seq": 1, "Troops": ["7,3,5,10"]},
          {"Id": 102, "Style": 1, "Seq": 2, "Troops": ["7,3,0,5"]},
          {"Id": 201, "Style": 1, "Seq": 1, "Troops": ["7,3,0,1"]},
          {"Id": 301, "Style": 1, "Seq": 1, "Troops": ["8,3,0,10", "7,1,2,10"]}])"},
      {"Monster", R"([
          {"Id": 7, "Name": "runner", "MoveSpeed": 1, "HP": 10, "Gold": 10, "Rainbow": true},
          {"Id": 8, "Name": "plain", "MoveSpeed": 1, "HP": 10, "Gold": 0},
          {"Id": 56, "Name": "bonus a", "MoveSpeed": 1, "HP": 10, "Gold": 100},
          {"Id": 57, "Name": "bonus b", "MoveSpeed": 1, "HP": 10, "Gold": 100},
          {"Id": 9, "Name": "slime", "Model": "slime", "MoveSpeed": 1, "HP": 10, "Gold": 0}])"},
      {"Model", R"([{"Model": "slime", "Head": 1.5}])"},
      {"Tower", R"([{"Type": 101, "Kind": 1, "ComposeLevel": 1, "UpgradeType": 1, "AttackFix": 1.0}])"},
      {"TowerUpgrade", R"([{"Level": 1, "MLevel1": "10"}])"},
      {"Skill", R"([{"Id": 300, "Name": "slash", "Level": 1, "Cfg": "sword_slash.abi", "SkillArgs1": [1.0]}])"},
      {"God", R"([{"Id": 6, "Name": "ember"}])"},
      {"ModularUnlock", R"([{"Id": 1, "PveId": 205, "UnlockType": 13}])"},
      {"Common", R"([{"CritValue": 1.5, "RainbowTimeDropCD": [100, 200]}])"},
  };
  TableFileBuilder builder;
  for (const auto& [name, rows] : tables) builder.Add(name, ParseTableJson(rows, name), name);
  return builder.Finish();
}

// Loads the tables above as the process's registry (once) and returns it.
inline const std::shared_ptr<Config>& Tables() {
  static const std::shared_ptr<Config> loaded = [] {
    // The salt and the packages stay: skill configurations are read from them on first use.
    static testsupport::SaltScope salt(testsupport::kTestSalt);
    static testsupport::TempDir dir;
    Halvern::PackageSources sources;
    sources.AddBytes("Config.bin", TableFile());
    sources.AddBytes("sword_slash.abi", core::ToBytes(R"({"isNormalAttack": true, "cd": {"valueType": 1, "floatV": 1},
        "targetFinder": {"findTargetType": 3, "findArgs": {"findCenter": 0, "flags": 3,
        "range": {"valueType": 1, "floatV": 2}, "count": {"valueType": 0, "intV": 1}}}})"));
    Halvern::PackageBuilder::Build(sources, dir.Path(), {"1.0.0", "1.0.0", ""});
    Halvern::PackageLoader::PackageManifest = nullptr;
    Halvern::PackageLoader::SetPackageRoot((dir / "Packages").string());
    return Config::Instance();
  }();
  return loaded;
}

}  // namespace agenttest
