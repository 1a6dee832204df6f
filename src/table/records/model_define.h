// Attach points of a unit model.
#pragma once

#include <cstdint>
#include <string>

template <typename R>
class TableSchema;

struct ModelDefine {
  // Key of GetModelByModel: the name used in TowerDefine.Model and MonsterDefine.Model.
  std::string Model;
  // Height of the centre attach point above the unit's foot.
  float Center = 0;
  // Height of the head attach point above the unit's foot.
  float Head = 0;

  static const TableSchema<ModelDefine>& Schema();
};
