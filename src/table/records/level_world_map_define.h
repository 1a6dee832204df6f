// The grid of a level: one brush value per cell, row by row.
#pragma once

#include <cstdint>
#include <string>

#include "core/list.h"

template <typename R>
class TableSchema;

struct LevelWorldMapDefine {
  // Key of GetLevelWorldMapById.
  std::int32_t Id = 0;
  // Width in cells.
  std::int32_t SizeX = 0;
  // Height in cells.
  std::int32_t SizeY = 0;
  // SizeX * SizeY cell codes.
  core::List<std::int32_t> MapStr;
  std::string MapName;

  static const TableSchema<LevelWorldMapDefine>& Schema();
};
