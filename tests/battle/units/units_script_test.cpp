// Units, machines, blackboards and views reached from real Lua under their qualified names.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/battle.h"
#include "battle/bindings.h"
#include "battle/units/monster.h"
#include "lua_chunk.h"
#include "platform/engine/app.h"
#include "platform/lua/binding.h"

namespace {

// Runs Lua chunks against the registered battle bindings and compares the text they return or the
// error they raise. SetUp registers the bindings before it creates the Lua state, so the chunks
// find the battle types by name. Each chunk builds its own battle, units or boards, and asserts
// inside it cover what the returned text does not show.
class UnitsScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    engine::lua::Registry::Global().Use("battle", RegisterBattleBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
  }
  void TearDown() override {
    // The Lua state goes first, so objects its scripts still hold are released before the engine
    // is reset.
    vm_.reset();
    engine::App::Reset();
  }
  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }
  std::string ErrorOf(const std::string& code) { return testsupport::ChunkError(*vm_, code); }

  std::unique_ptr<engine::lua::Vm> vm_;
};

TEST_F(UnitsScriptTest, StateMachinesAndEnumerations) {
  // The forced change raises one event even though the unit already stands. Firing SkillComplete
  // while standing changes nothing, hence state 0 and a count of 1.
  EXPECT_EQ(Run(R"(
    assert(TowerState.Skill == 1 and SwordState.Chase == 1 and MonsterState.MonsterRun == 1 and AllState.Stand == 2)
    local battle = Battle(BattleInfo())
    local unit = Unit(battle)
    local fsm = StateMachine.MakeStandMachine(unit)
    assert(unit.fsm == fsm)
    local seen = {}
    fsm.OnStateChanged:Add(function(s) seen[#seen + 1] = s end)
    fsm:ForceChangeState(TowerState.Stand)
    fsm:Fire("SkillComplete")
    return tostring(fsm.CurrentState) .. " " .. #seen
  )"),
            "0 1");
  EXPECT_NE(ErrorOf(R"(
    local fsm = StateMachine.MakeStandMachine(Unit(Battle(BattleInfo())))
    fsm:ChangeState(7)
  )").find("no state with name 7"), std::string::npos);
  EXPECT_EQ(Run(R"(
    local unit = Unit(Battle(BattleInfo()))
    local fsm = StateMachine.CreateWithInitState("SwordState", SwordState.Chase, {unit})
    return tostring(fsm.CurrentState)
  )"),
            "1");
  EXPECT_NE(ErrorOf("StateMachine.Create('NoState', {})").find("no state enumeration named"), std::string::npos);
}

TEST_F(UnitsScriptTest, BodyPointsAndTheEditingBlackboard) {
  // A unit without a view or model still answers with a centre, at height 0.
  EXPECT_EQ(Run(R"(
    local battle = Battle(BattleInfo())
    local monster = Unit(battle)
    return tostring(monster.CenterPos.y) .. " " .. tostring(Blackboard.GetBlackboardFields())
  )"),
            "0.0 nil");
}

TEST_F(UnitsScriptTest, VariablesAndBlackboards) {
  // The variable stores only the field's name and looks the value up on its board; read as an
  // integer, 2.5 is cut to 2.
  EXPECT_EQ(Run(R"(
    local board = Blackboard()
    local field = BlackboardField()
    field.name = "range"
    field.fieldType = BlackboardFieldType.Float
    field.floatValue = 2.5
    board.blackboardFields:Add(field)
    local v = Variable()
    v.valueType = ValueType.BlackboardField
    v.value = "range"
    v.BlackboardV = board
    return tostring(v:GetFloatValue()) .. " " .. v:GetIntValue()
  )"),
            "2.5 2");
}

TEST_F(UnitsScriptTest, ViewStatics) {
  EXPECT_EQ(Run(R"(
    UnitView.Initiallize()
    assert(UnitView._HighLight ~= UnitView._Color)
    return UnitView.TD_SHADER_NAME
  )"),
            "TD/Diffuse");
}

}  // namespace
