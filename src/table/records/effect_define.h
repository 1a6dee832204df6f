// A visual effect on a unit: an attached model and/or a tint.
#pragma once

#include <cstdint>
#include <string>

#include "table/records/attach_pos.h"

template <typename R>
class TableSchema;

struct EffectDefine {
  // Key of GetEffectById.
  std::int32_t Id = 0;
  ::AttachPos AttachPos = ::AttachPos::Head;
  // Pooled effect template attached to the unit; "" means none.
  std::string EffectModel;
  // Tint of the unit as colour text; "" means none.
  std::string EffectColor;
  // Exclusion group among visual effects, ranked by Priority.
  std::int32_t Type = 0;
  std::int32_t Priority = 0;

  static const TableSchema<EffectDefine>& Schema();
};
