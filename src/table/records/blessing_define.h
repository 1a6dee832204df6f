// A god's blessing: which attribute of which tower kinds it raises, and by how much.
#pragma once

#include <cstdint>
#include <string>

#include "table/records/att_type.h"

template <typename R>
class TableSchema;

struct BlessingDefine {
  // Key of GetBlessingById.
  std::int32_t Id = 0;
  // 1 melee, 2 range, 3 magic, any other value all three.
  std::int32_t TowerKind = 0;
  ::AttType AttType = ::AttType::Attack;
  // Value at blessing level 1.
  float Init = 0;
  // Added for each further level.
  float Increase = 0;
  std::string Name;
  std::string Desc;

  static const TableSchema<BlessingDefine>& Schema();
};
