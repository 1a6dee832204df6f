// Native objects in scripts: identity, inheritance, members, overloads, out parameters,
// events, shared containers and callables.
#include <gtest/gtest.h>

#include "test_types.h"

namespace bindtest {
namespace {

using engine::lua::ScriptFunction;
using engine::lua::ScriptTable;
using ObjectTest = BindingTest;

// Covers what a script sees of native C++ objects, and what native code sees after a script has
// used them. Most cases share an object with the VM as a global, run Lua against it, then check
// the C++ side for the effect, or the other way round. Others create objects in Lua through the
// Test classes and match the returned text or the error message. Ownership matters throughout:
// both sides hold the same object, so changes, lifetimes and identity must agree.
TEST_F(ObjectTest, OneNativeObjectIsOneUserdata) {
  auto board = std::make_shared<Board>();
  vm_->Globals().Set("board", board);
  EXPECT_EQ(Run("return board:First() == board:First() and rawequal(board:First(), board.all[1])").ToText(), "True");
  // Table lookup compares keys by raw identity and ignores any equality metamethod, so this works
  // only if both routes give the very same userdata.
  EXPECT_EQ(Run("local t = {} t[board:First()] = 1 return t[board.all[1]]").ToText(), "1");
  EXPECT_EQ(Run("return rawequal(board, board:First()) ").ToText(), "False");
  // The script keeps a managed object alive after native code lets go of it.
  Run("keep = board:First()");
  // The weak pointer watches the object without holding it. Once first and all are emptied, the
  // script's "keep" is the only owner left.
  std::weak_ptr<Unit> weak = board->first;
  board->first.reset();
  board->all.clear();
  EXPECT_FALSE(weak.expired());
  EXPECT_EQ(Run("return keep.Life").ToText(), "100");
  // Native memory goes when the userdata's finaliser runs, so clearing the variable is not enough
  // and a collection has to be forced.
  Run("keep = nil collectgarbage() collectgarbage()");
  EXPECT_TRUE(weak.expired());
}

TEST_F(ObjectTest, DerivedObjectsServeAsTheirBase) {
  // A Tower handed over as a Unit shows its own type, members of both, and fits Unit parameters.
  auto board = std::make_shared<Board>();
  vm_->Globals().Set("board", board);
  // The text is Kind, Level 2 after the upgrade, and Life 100 - 10 = 90, joined without
  // separators.
  EXPECT_EQ(Run("local t = board:First() t:Upgrade() t:Damage(10) return t.Kind .. t.Level .. t.Life").ToText(),
            "tower290");
  EXPECT_EQ(Run("return Test.Tower().Kind .. Test.Unit().Kind").ToText(), "towerunit");
  EXPECT_NE(ErrorOf("Test.Unit():Upgrade()").find("has no member 'Upgrade'"), std::string::npos);
  // The method is fetched from a Tower but called on a Unit, so the member lookup is passed and
  // the method itself must check its self argument.
  EXPECT_NE(ErrorOf("local upgrade = Test.Tower().Upgrade upgrade(Test.Unit())").find("bad self"), std::string::npos);
}

TEST_F(ObjectTest, MembersReadAndWriteUnlessReadOnly) {
  // The expected 16 is the 9 just written plus the Id of 7 that a new Unit has.
  EXPECT_EQ(Run("local u = Test.Unit() u.Armor = 9 return u.Armor + u.Id").ToText(), "16");
  EXPECT_NE(ErrorOf("Test.Unit().Id = 1").find("Test.Unit.Id is read-only"), std::string::npos);
  EXPECT_NE(ErrorOf("Test.Unit().Kind = 'x'").find("read-only"), std::string::npos);
  EXPECT_NE(ErrorOf("Test.Unit().Nope = 1").find("has no member 'Nope'"), std::string::npos);
  EXPECT_NE(ErrorOf("local x = Test.Unit().Nope").find("has no member 'Nope'"), std::string::npos);
  EXPECT_NE(ErrorOf("Test.Unit().Damage = 1").find("cannot assign to method"), std::string::npos);
  // Statics: functions and fields of the class table.
  Unit::created = 0;
  // The counter is a C++ static that outlives any one VM, so it is set to zero first; otherwise
  // units made by earlier tests could count.
  EXPECT_EQ(Run("Test.Unit.Make() Test.Unit.Make() return Test.Unit.created").ToText(), "2");
  Run("Test.Unit.created = 10");
  EXPECT_EQ(Unit::created, 10);
}

TEST_F(ObjectTest, OverloadsResolveByCountAndKind) {
  // The first two calls have one argument and are told apart by its kind, the third by the number
  // of arguments.
  EXPECT_EQ(Run("local u = Test.Unit() return u:Hit(3) .. ',' .. u:Hit('x') .. ',' .. u:Hit(1, 2)").ToText(),
            "int 3,text x,two 3");
  const std::string error = ErrorOf("Test.Unit():Hit(true, true, true)");
  EXPECT_NE(error.find("no overload of Test.Unit.Hit takes (boolean, boolean, boolean)"), std::string::npos) << error;
  EXPECT_NE(error.find("Hit(int32, int32) -> string"), std::string::npos) << error;
  // 4 + 5 from the two-argument constructor plus 0 from the empty one.
  EXPECT_EQ(Run("return Test.Point(4, 5):Sum() + Test.Point():Sum()").ToText(), "9");
  // An integral float still reaches an integer overload when nothing else takes it.
  EXPECT_EQ(Run("return Test.Unit():Hit(3.0)").ToText(), "int 3");
  // Lua's number subtype picks the overload: 0.0 and 1.0 are whole values but floats, so they must
  // not slip into the integer version.
  EXPECT_EQ(Run("return math.type(Engine.Random.Range(0.0, 1.0)) .. math.type(Engine.Random.Range(0, 1))").ToText(),
            "floatinteger");
}

TEST_F(ObjectTest, OutParametersBecomeExtraResults) {
  // The out parameter follows the return value: healing 100 by 5 gives true and 105.
  EXPECT_EQ(Run("local u = Test.Unit() local ok, life = u:TryHeal(5) return tostring(ok) .. life").ToText(), "true105");
  // A refused heal still delivers its out value, here 0, so scripts get two results either way.
  EXPECT_EQ(Run("local ok, life = Test.Unit():TryHeal(0) return tostring(ok) .. life").ToText(), "false0");
  // Out parameters are not counted as arguments, so TryHeal takes one and a second is an error.
  EXPECT_NE(ErrorOf("Test.Unit():TryHeal(1, 2)").find("at most 1 argument"), std::string::npos);
}

TEST_F(ObjectTest, EventsSubscribeAndUnsubscribeByFunction) {
  auto unit = std::make_shared<Unit>();
  vm_->Globals().Set("unit", unit);
  // Adding a twice makes two separate subscriptions, and handlers run in the order added, so
  // Damage(1) logs a1, b1, a1.
  Run("seen = {} "
      "function a(n) seen[#seen + 1] = 'a' .. n end "
      "function b(n) seen[#seen + 1] = 'b' .. n end "
      "unit.OnDamage:Add(a) unit.OnDamage:Add(b) unit.OnDamage:Add(a)");
  unit->Damage(1);
  Run("unit.OnDamage:Remove(a)");  // the most recent subscription of a goes
  unit->Damage(2);
  // Only the first Remove(b) finds something. Removing b again, or a function that was never
  // added, must do nothing rather than raise, which leaves a single a for Damage(3).
  Run("unit.OnDamage:Remove(b) unit.OnDamage:Remove(b) unit.OnDamage:Remove(function() end)");
  unit->Damage(3);
  auto seen = vm_->Globals().Get<ScriptTable>("seen").ToVector<std::string>();
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a1", "a2", "b2", "a3"}));
  EXPECT_EQ(unit->OnDamage.Count(), 1u);
}

TEST_F(ObjectTest, ListsAndDictionariesAreShared) {
  auto unit = std::make_shared<Unit>();
  unit->Tags.Add("native");
  vm_->Globals().Set("unit", unit);
  // The local variable refers to the unit's own list, not a copy, and indices start at 0 as in
  // C++, so tags[0] replaces "native".
  Run("local tags = unit.Tags tags:Add('script') tags[0] = 'first'");
  EXPECT_EQ(unit->Tags.Items(), (std::vector<std::string>{"first", "script"}));
  unit->Tags.Add("later");
  // pairs also counts from 0, unlike a Lua table; the final 3 is the length.
  EXPECT_EQ(Run("local t = unit.Tags local s = '' for i, v in pairs(t) do s = s .. i .. v end return s .. #t").ToText(),
            "0first1script2later3");
  EXPECT_EQ(Run("return unit.Tags == unit.Tags and rawequal(unit.Tags, unit.Tags)").ToText(), "True");
  // With three items the last index is 2, so 3 is the first one out of range.
  EXPECT_NE(ErrorOf("return unit.Tags[3]").find("out of range"), std::string::npos);
  // A Lua table where a list is expected becomes a new list with a copy.
  Run("unit.Tags = {'x', 'y'}");
  EXPECT_EQ(unit->Tags.Items(), (std::vector<std::string>{"x", "y"}));

  unit->Stats.Set("hp", 5);
  // Assigning nil removes the key, and both s.atk = 7 and Add insert a new one.
  Run("local s = unit.Stats s.atk = 7 s.hp = nil s:Add('def', 2)");
  EXPECT_EQ(unit->Stats.Keys(), (std::vector<std::string>{"atk", "def"}));
  // A missing dictionary key reads as nil, whereas a bad list index raises an error.
  EXPECT_EQ(Run("local ok, v = unit.Stats:TryGetValue('def') return tostring(ok) .. v .. tostring(unit.Stats.nope)")
                .ToText(),
            "true2nil");
  EXPECT_EQ(Run("local s = '' for k, v in pairs(unit.Stats) do s = s .. k .. v end return s .. unit.Stats.Count")
                .ToText(),
            "atk7def22");
}

TEST_F(ObjectTest, CallablesCrossBothWays) {
  auto unit = std::make_shared<Unit>();
  vm_->Globals().Set("unit", unit);
  Run("double = function(x) return x * 2 end unit.Modifier = double");
  EXPECT_EQ(unit->ApplyModifier(21), 42);
  // The same function comes back, not a wrapper.
  EXPECT_EQ(Run("return rawequal(unit.Modifier, double)").ToText(), "True");
  // A native function reaches scripts as a callable.
  unit->Modifier = [](int x) { return x + 1; };
  // The native function turns 1 into 2, so CallBack has to give 22 to reach 24.
  EXPECT_EQ(Run("return unit.Modifier(1) + Test.Board():CallBack(function(v) return v + 2 end)").ToText(), "24");
  // Assigning nil must leave an empty std::function, not one that wraps nil and fails when called.
  Run("unit.Modifier = nil");
  EXPECT_FALSE(unit->Modifier);
}

TEST_F(ObjectTest, AFinalisedNativeFunctionIsRefusedAsAnArgument) {
  auto unit = std::make_shared<Unit>();
  unit->Modifier = [](int x) { return x + 1; };
  vm_->Globals().Set("unit", unit);
  // A finaliser that runs early (here called by hand) leaves the box without its function.
  const std::string error = ErrorOf("local f = unit.Modifier getmetatable(f).__gc(f) unit.Modifier = f");
  EXPECT_NE(error.find("destroyed"), std::string::npos) << error;
  // The refused assignment must leave the old function in place: 1 + 1 = 2.
  EXPECT_EQ(unit->ApplyModifier(1), 2);
}

}  // namespace
}  // namespace bindtest
