// A temporary clone of a god: it casts only its normal attack.
#pragma once

#include "battle/units/god.h"

class FenShenGod : public God {
 public:
  using God::God;
  static std::shared_ptr<FenShenGod> Create(std::weak_ptr<Battle> battle, std::int32_t id);

  void UpdateStandState() override;
};
