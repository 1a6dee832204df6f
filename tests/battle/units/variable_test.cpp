// Variables and blackboards: literals, references by name, conversions.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "battle/units/blackboard.h"
#include "battle/units/variable.h"

namespace {

TEST(VariableTest, ValuesByType) {
  auto board = std::make_shared<Blackboard>();
  board->blackboardFields.Add({"range", BlackboardFieldType::Float, 0, 2.75f});
  board->blackboardFields.Add({"count", BlackboardFieldType::Int, 3, 0});
  // Lookup stops at the first field of a given name, so "range" stays the Float 2.75 and this Int
  // 9 has no effect.
  board->blackboardFields.Add({"range", BlackboardFieldType::Int, 9, 0});  // a later duplicate is not read
  Variable literal;
  literal.valueType = ValueType::Float;
  literal.floatV = -2.9f;
  EXPECT_EQ(literal.GetIntValue(), -2);  // truncated towards zero
  // Converting NaN to an integer is undefined in C++, so GetIntValue has to catch it before the
  // cast; 0 is the agreed result.
  literal.floatV = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(literal.GetIntValue(), 0);

  Variable named;
  named.valueType = ValueType::BlackboardField;
  named.value = "range";
  EXPECT_EQ(named.GetFloatValue(), 0);  // no blackboard yet
  named.SetBlackboardV(board);
  EXPECT_FLOAT_EQ(named.GetFloatValue(), 2.75f);
  EXPECT_EQ(named.GetIntValue(), 2);
  named.value = "count";
  EXPECT_FLOAT_EQ(named.GetFloatValue(), 3);
  named.value = "absent";
  // Through a Variable an unknown name reads as 0, the same as a field that holds 0. Code that
  // must tell the two apart has to ask the board, which returns an empty optional.
  EXPECT_EQ(named.GetIntValue(), 0);
  EXPECT_FALSE(board->GetBlackboardValue("absent").has_value());
  EXPECT_EQ(std::get<std::int32_t>(*board->GetBlackboardValue("count")), 3);
}

TEST(VariableTest, FieldNamesOfTheEditingInstance) {
  // The instance is static and outlives a test, so it is cleared here and again at the end to keep
  // the tests independent of their order.
  Blackboard::instance = nullptr;
  EXPECT_FALSE(Blackboard::GetBlackboardFields().has_value());
  Blackboard::instance = std::make_shared<Blackboard>();
  Blackboard::instance->blackboardFields.Add({"a", BlackboardFieldType::Int, 1, 0});
  Blackboard::instance->blackboardFields.Add({"b", BlackboardFieldType::Float, 0, 1});
  EXPECT_EQ(Blackboard::GetBlackboardFields()->Items(), (std::vector<std::string>{"a", "b"}));
  Blackboard::instance = nullptr;
}

}  // namespace
