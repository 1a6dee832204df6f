// One tower level: the base attack power at every merge level.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/big_integer.h"
#include "core/list.h"

template <typename R>
class TableSchema;

struct TowerUpgradeDefine {
  // Key of GetTowerUpgradeByLevel: the tower level of the player's tower line.
  std::int32_t Level = 0;
  // Base attack power at merge level n as decimal text, plain or in exponent form
  // (1.5E+20); parsed into MLevels after loading.
  std::string MLevel1;
  std::string MLevel2;
  std::string MLevel3;
  std::string MLevel4;
  std::string MLevel5;
  std::string MLevel6;
  std::string MLevel7;
  std::string MLevel8;
  std::string MLevel9;
  std::string MLevel10;
  std::string MLevel11;
  std::string MLevel12;
  std::string MLevel13;
  std::string MLevel14;
  std::string MLevel15;
  std::string MLevel16;
  std::string MLevel17;
  std::string MLevel18;
  std::string MLevel19;
  std::string MLevel20;
  std::string MLevel21;
  std::string MLevel22;
  std::string CostGold;
  std::string CostGold1;
  std::string CostGold2;
  std::string CostGold3;
  std::string CostGold4;
  std::string CostGold5;
  std::string CostGold6;
  std::string CostGold7;
  std::string CostGold8;
  std::string CostGold9;
  std::string CostGold10;
  std::string CostGold11;
  std::string CostGold12;
  std::string CostGold13;
  // There are no CostGold14 and CostGold15 columns.
  std::string CostGold16;

  // MLevel1, MLevel2, ... parsed in order after loading; element k is the base attack power at
  // merge level k + 1. Not in the file.
  core::List<core::BigInteger> MLevels;

  // The MLevel columns in order: MLevelColumns()[n - 1] is MLevel<n>.
  static std::span<std::string TowerUpgradeDefine::* const> MLevelColumns();

  static const TableSchema<TowerUpgradeDefine>& Schema();
};
