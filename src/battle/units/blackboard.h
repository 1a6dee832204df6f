// Blackboard: named integer and float numbers of one skill configuration, which its Variables
// may refer to by name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/list.h"

enum class BlackboardFieldType : std::int32_t { Int = 0, Float = 1 };

struct BlackboardField {
  std::string name;
  BlackboardFieldType fieldType = BlackboardFieldType::Int;
  std::int32_t intValue = 0;
  float floatValue = 0;
};

class Blackboard {
 public:
  core::List<BlackboardField> blackboardFields;
  // A blackboard an editing tool may set; the battle never does.
  static std::shared_ptr<Blackboard> instance;

  // The first field of that name of type Int or Float (an Int read as float is converted, a
  // Float read as integer truncated towards zero, saturating); 0 when there is none.
  float GetBlackboardFloatValue(std::string_view name) const;
  std::int32_t GetBlackboardIntValue(std::string_view name) const;
  // The first such field's own value (an int or a float), or none.
  std::optional<std::variant<std::int32_t, float>> GetBlackboardValue(std::string_view name) const;

  // The field names of instance in order; without instance logs "skillCfg install is null"
  // and returns none.
  static std::optional<core::List<std::string>> GetBlackboardFields();

 private:
  const BlackboardField* Find(std::string_view name) const;
};
