// The config tables that the modifiers read, as a small registry built in memory.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "table/config.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

// The expected sums in the tests are worked out from these rows, so changing one shifts them; a
// challenge row added at the end, for example, would count for challenge 999. Ids left out matter
// too: Rune 99, God 8 and TowerAdditionAll 77 must stay missing for the error tests. Some rows are
// odd on purpose: challenge 104 stands before 103 so that table order differs from id order,
// blessing 5 has kind 9, which applies to all kinds like 0, and blessing 6 has an attribute that
// maps to no table.
inline std::shared_ptr<Config> RulesTables() {
  const std::vector<std::pair<std::string, std::string>> tables = {
      {"Rune", R"([{"Id": 3, "Value": 0.5}, {"Id": 5, "Value": 1}, {"Id": 10, "Value": 0.1},
                   {"Id": 13, "Value": 0.05}, {"Id": 14, "Value": 0.1}, {"Id": 17, "Value": 0.1}])"},
      {"Tech", R"([{"Type": 10, "PerValue": 0.02}, {"Type": 11, "PerValue": 0.03},
                   {"Type": 12, "PerValue": 0.04}, {"Type": 13, "PerValue": 0.5}])"},
      {"TowerAdditionAll", R"([{"Id": 2, "Addition": 0.05, "AdditionHero": 0.07},
                               {"Id": 5, "Addition": 0.15, "AdditionHero": 0.25}])"},
      {"God", R"([{"Id": 1, "Blessing1": 1, "Blessing2": 2, "Blessing3": 3},
                  {"Id": 2, "Blessing1": 4, "Blessing2": 5, "Blessing3": 6}])"},
      {"Blessing", R"([{"Id": 1, "TowerKind": 1, "AttType": "Attack", "Init": 0.05, "Increase": 0.01},
                       {"Id": 2, "TowerKind": 0, "AttType": "CD", "Init": 0.1, "Increase": 0.02},
                       {"Id": 3, "TowerKind": 3, "AttType": "Range", "Init": 0.5, "Increase": 0.5},
                       {"Id": 4, "TowerKind": 2, "AttType": "Crit", "Init": 0.1, "Increase": 0.05},
                       {"Id": 5, "TowerKind": 9, "AttType": "CritValue", "Init": 0.3, "Increase": 0},
                       {"Id": 6, "TowerKind": 1, "AttType": 7, "Init": 9, "Increase": 9}])"},
      {"LevelChallenge", R"([{"Id": 101, "AwardBuffType": "AllAttack", "BuffValue": 0.1},
                             {"Id": 102, "AwardBuffType": "AllAttack", "BuffValue": 0.3},
                             {"Id": 104, "AwardBuffType": "AllAttack", "BuffValue": 0},
                             {"Id": 103, "AwardBuffType": "AllCritValue", "BuffValue": 0.2}])"},
      {"Common", R"([{"CritValue": 1.5, "AttackADAddition": 2}])"},
  };
  // The rows pass through the builder and Config::Load, so the tests read them the way a table
  // file is read.
  TableFileBuilder builder;
  for (const auto& [name, rows] : tables) builder.Add(name, ParseTableJson(rows, name), name);
  return Config::Load(builder.Finish());
}
