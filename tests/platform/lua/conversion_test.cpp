// Script values to native values and back, through fields and calls of the test types.
#include <gtest/gtest.h>

#include "test_types.h"

namespace bindtest {
namespace {

using ConversionTest = BindingTest;

// One row of a table-driven test. A row sets either expected or error: the loops look at expected
// first, and when it is null they search for error, which then must not be null.
struct Case {
  const char* code;      // runs with a fresh unit `u`; its result is compared as text
  const char* expected;  // the result's text, or null when an error is expected
  const char* error;     // a fragment of the error message
};

TEST_F(ConversionTest, ValuesCrossBothWays) {
  // Some rows depend on Lua's own rules. 2^40 // 1 is a float with a whole value, so it passes the
  // check that rejects 3.5 and fails on the int32 range instead. Strings keep their length across
  // the boundary, so 'a\0b' counts three bytes. Nil clears a bool to false, a string to empty and
  // an optional to nil, while the number 1 is no substitute for true. Enum fields take plain
  // integers, and Join turns nil into an empty piece.
  const Case cases[] = {
      {"u.Life = 42 return u.Life", "42", nullptr},
      {"u.Life = 3.0 return math.type(u.Life)", "integer", nullptr},
      {"u.Life = 3.5", nullptr, "no integer representation"},
      {"u.Life = 2^40 // 1", nullptr, "out of range for int32"},
      {"u.Life = {}", nullptr, "integer expected, got table"},
      {"u.Rank = 255 return u.Rank", "255", nullptr},
      {"u.Rank = 256", nullptr, "out of range for uint8"},
      {"u.Rank = -1", nullptr, "out of range for uint8"},
      {"u.Flying = true return u.Flying", "True", nullptr},
      {"u.Flying = nil return u.Flying", "False", nullptr},
      {"u.Flying = 1", nullptr, "boolean expected, got number"},
      {"u.Speed = 2 return u.Speed", "2", nullptr},
      {"u.Speed = 0.25 return u.Speed", "0.25", nullptr},
      {"u.Speed = 'fast'", nullptr, "number expected, got string"},
      {"u.Label = 'a\\0b' return #u.Label", "3", nullptr},
      {"u.Label = 12 return u.Label", "12", nullptr},
      {"u.Label = nil return u.Label", "", nullptr},
      {"u.Facing = Test.Dir.Left return u.Facing", "2", nullptr},
      {"u.Facing = 3 return u.Facing == Test.Dir.Down", "True", nullptr},
      {"return Test.Dir.Up", "1", nullptr},
      {"return u.Bonus == nil", "True", nullptr},
      {"u.Bonus = 5 return u.Bonus", "5", nullptr},
      {"u.Bonus = 5 u.Bonus = nil return u.Bonus == nil", "True", nullptr},
      {"return Test.Board.Reverse('a\\0\\255')  == '\\255\\0a'", "True", nullptr},
      {"return #Test.Board():Numbers()", "3", nullptr},
      {"return Test.Board():SumOf({4, 5, 6})", "15", nullptr},
      {"return Test.Board():SumOf({4, 'x'})", nullptr, "element 2: integer expected, got string"},
      {"return Test.Board():Join(1, 2.5, 'x', true, nil, false)", "1|2.5|x|True||False", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The unit is a local of the row's own chunk, so changes made by one row cannot reach the
    // next.
    const std::string code = std::string("local u = Test.Unit() ") + c.code;
    if (c.expected != nullptr) {
      EXPECT_EQ(Run(code).ToText(), c.expected);
    } else {
      // Searches for a fragment because the full message may carry more text, such as the script
      // position. The streamed ErrorOf runs the code a second time, but just when the check has
      // failed.
      EXPECT_NE(ErrorOf(code).find(c.error), std::string::npos) << ErrorOf(code);
    }
  }
}

TEST_F(ConversionTest, ValueTypesAreCopied) {
  // Reading a value-type field hands the script a copy, so writing to p.x leaves the unit's own
  // point at 0.
  EXPECT_EQ(Run("local u = Test.Unit() local p = u.Where p.x = 5 return u.Where.x").ToText(), "0");
  // A copy taken earlier also stays as it was when the field is replaced: p still sums to 2 + 3 =
  // 5 while the field gives 9 + 9 = 18.
  EXPECT_EQ(Run("local u = Test.Unit() u.Where = Test.Point(2, 3) local p = u.Where u.Where = Test.Point(9, 9) "
                "return p:Sum() .. ' ' .. u.Where:Sum()")
                .ToText(),
            "5 18");
  // Two separate userdata compare equal, so equality goes by content and not by identity.
  EXPECT_EQ(Run("return Test.Point(1, 2) == Test.Point(1, 2)").ToText(), "True");
  EXPECT_NE(ErrorOf("local u = Test.Unit() u.Where = 5").find("Test.Point expected, got number"), std::string::npos);
}

TEST_F(ConversionTest, BigIntegersCalculateCompareAndPrint) {
  // Division and remainder cut towards zero, so -7 / 2 is -3 and -7 % 2 is -1, where Lua's own //
  // and % would give -4 and 1. Arithmetic and ordering accept a plain number on either side.
  // Equality is tested between two BigIntegers because Lua does not call __eq when the operand
  // types differ. Squaring 99999999999 gives a result too large for 64 bits, so a detour through a
  // native integer would show.
  const Case cases[] = {
      {"return tostring(BigInteger('123456789012345678901234567890') * 10)", "1234567890123456789012345678900", nullptr},
      {"return tostring(BigInteger(7) + 3)", "10", nullptr},
      {"return tostring(2 - BigInteger(7))", "-5", nullptr},
      {"return tostring(BigInteger(-7) / 2)", "-3", nullptr},
      {"return tostring(BigInteger(-7) % 2)", "-1", nullptr},
      {"return tostring(-BigInteger(4))", "-4", nullptr},
      {"return BigInteger(3) < BigInteger(4) and BigInteger(4) <= 4 and BigInteger(5) > 4", "True", nullptr},
      {"return BigInteger(3) == BigInteger(3)", "True", nullptr},
      {"return tostring(Test.Board.Square(BigInteger('99999999999')))", "9999999999800000000001", nullptr},
      {"return tostring(Test.Board.Square(12))", "144", nullptr},
      {"return 'n=' .. BigInteger(8)", "n=8", nullptr},
      {"return BigInteger(1) / 0", nullptr, "division by zero"},
      {"return BigInteger('12x')", nullptr, "12x"},
      {"return BigInteger(1.5)", nullptr, "integral"},
  };
  // These rows run exactly as written, without the local u that ValuesCrossBothWays puts in front
  // of its code.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.expected != nullptr) {
      EXPECT_EQ(Run(c.code).ToText(), c.expected);
    } else {
      EXPECT_NE(ErrorOf(c.code).find(c.error), std::string::npos) << ErrorOf(c.code);
    }
  }
}

TEST_F(ConversionTest, ScriptTablesAreReadThroughHandles) {
  // The handle refers to the table inside the VM, so the reads below go to the live table and Set
  // changes it.
  auto table = Run("return { name = 'x', list = {10, 20, 30}, nested = { deep = { value = 4 } }, "
                   "  inherited = setmetatable({}, { __index = { k = 'from meta' } }) }")
                   .As<engine::lua::ScriptTable>();
  EXPECT_EQ(table.Get<std::string>("name"), "x");
  EXPECT_EQ(table.GetInPath<int>("nested.deep.value"), 4);
  // A missing step in the middle of a path gives nil instead of an error.
  EXPECT_TRUE(table.GetInPath("nested.missing.value").IsNil());
  // The key exists only in the metatable's __index table, so path lookups must honour metatables
  // and not read raw fields.
  EXPECT_EQ(table.GetInPath<std::string>("inherited.k"), "from meta");
  auto list = table.Get<engine::lua::ScriptTable>("list");
  EXPECT_EQ(list.Length(), 3u);
  // Indexes follow Lua and start at 1, so 2 is the middle element.
  EXPECT_EQ(list.Get<int>(2), 20);
  EXPECT_EQ(list.ToVector<int>(), (std::vector<int>{10, 20, 30}));
  table.Set("name", std::string("y"));
  EXPECT_EQ(table.Get<std::string>("name"), "y");
  // A value of the wrong type raises an error and does not turn into a default: "y" cannot be read
  // as an int.
  EXPECT_THROW(table.Get<int>("name"), engine::lua::ConversionError);
}

}  // namespace
}  // namespace bindtest
