// A feature that the campaign unlocks, and the level that unlocks it.
#pragma once

#include <cstdint>
#include <string>

#include "table/records/unlock_type.h"

template <typename R>
class TableSchema;

struct ModularUnlockDefine {
  // Key of GetModularUnlockById.
  std::int32_t Id = 0;
  // Campaign level that unlocks the feature.
  std::int32_t PveId = 0;
  std::int32_t RuneId = 0;
  std::int32_t GuideId = 0;
  // Second key (GetModularUnlockByUnlockType): the feature.
  ::UnlockType UnlockType = ::UnlockType::RemoteTower;
  std::string Tips;

  static const TableSchema<ModularUnlockDefine>& Schema();
};
