// A buff: its stacking group and rule, and its visual effect.
#pragma once

#include <cstdint>

#include "table/records/add_rule.h"

template <typename R>
class TableSchema;

struct BuffDefine {
  // Key of GetBuffById.
  std::int32_t Id = 0;
  // Key of the EffectDefine row shown while the buff lasts; 0 means none.
  std::int32_t EffectId = 0;
  // Stacking group: buffs of one group and one AddRule meet when added.
  std::int32_t BuffType = 0;
  // With AddRule Replace, a new buff is refused while a live buff of its group
  // has a higher priority.
  std::int32_t Priority = 0;
  ::AddRule AddRule = ::AddRule::Replace;
  // Largest stack count. Battle code may change it at run time (a god's skin).
  std::int32_t MaxOverlayCount = 0;

  static const TableSchema<BuffDefine>& Schema();
};
