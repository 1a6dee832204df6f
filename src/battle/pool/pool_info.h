// PoolInfo: one pool registration: its name, the template of its instances, how many
// instances to make at once, and whether the pool may grow beyond them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/object_template.h"

class PoolInfo {
 public:
  std::string poolName;
  std::shared_ptr<engine::ObjectTemplate> template_;
  std::int32_t poolSize = 0;
  bool fixedSize = false;

  PoolInfo() = default;
  PoolInfo(std::string name, std::shared_ptr<engine::ObjectTemplate> objectTemplate, std::int32_t size, bool fixed)
      : poolName(std::move(name)), template_(std::move(objectTemplate)), poolSize(size), fixedSize(fixed) {}
};
