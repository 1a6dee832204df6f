// Variable: a number of a skill configuration: a literal integer, a literal float, or the name
// of a field of the configuration's blackboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Blackboard;

enum class ValueType : std::int32_t { Int = 0, Float = 1, BlackboardField = 2 };

class Variable {
 public:
  ValueType valueType = ValueType::Int;
  std::int32_t intV = 0;
  float floatV = 0;
  // The blackboard field's name, for ValueType::BlackboardField.
  std::string value;

  // Int: intV; Float: floatV truncated towards zero (saturating, NaN 0); BlackboardField: the
  // blackboard's integer value (0 without a blackboard); any other type 0.
  std::int32_t GetIntValue() const;
  float GetFloatValue() const;

  const std::shared_ptr<Blackboard>& BlackboardV() const { return blackboard_; }
  void SetBlackboardV(std::shared_ptr<Blackboard> board) { blackboard_ = std::move(board); }

 private:
  std::shared_ptr<Blackboard> blackboard_;
};
