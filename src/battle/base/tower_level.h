// Upgrade and forge level of one tower upgrade line (TowerDefine.UpgradeType).
#pragma once

#include <cstdint>

class TowerLevel {
 public:
  TowerLevel() = default;
  TowerLevel(std::int32_t upgradeType_, std::int32_t level_, std::int32_t forge_)
      : upgradeType(upgradeType_), level(level_), forge(forge_) {}

  std::int32_t upgradeType = 0;
  std::int32_t level = 0;
  std::int32_t forge = 0;
};
