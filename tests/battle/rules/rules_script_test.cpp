// The modifiers, the statistics and the damage numbers from real Lua.
#include <gtest/gtest.h>

#include <memory>

#include "battle/base/bindings.h"
#include "battle/pool/bindings.h"
#include "battle/rules/bindings.h"
#include "lua_chunk.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/lua/binding.h"
#include "table/bindings.h"

namespace {

// The four binding sets are registered before the Vm is constructed, and the Vm is destroyed
// before the engine is reset, so that no Lua value outlives the engine state it may refer to.
class RulesScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    auto& registry = engine::lua::Registry::Global();
    registry.Use("battle/base", RegisterBattleBaseBindings);
    registry.Use("battle/pool", RegisterBattlePoolBindings);
    registry.Use("battle/rules", RegisterBattleRulesBindings);
    registry.Use("table", RegisterTableBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
  }
  void TearDown() override {
    vm_.reset();
    engine::App::Reset();
  }
  engine::ConsoleCapture console_;
  std::unique_ptr<engine::lua::Vm> vm_;
};

// Lists keep their zero-based indexes in Lua: kindAdditions[1] is the entry of kind 2, and
// report[0] is attacker 12 with 300 of 400 damage, hence 0.75. The property object gets no config
// argument, and the calls made on it need no table row: level 0 and nil runes look nothing up, and
// kind 7 is refused. The C++ exception must arrive in pcall as an ordinary Lua error that keeps
// its message. SetNum(true, ...) also has to work while normalText is unset.
TEST_F(RulesScriptTest, ScriptsReachEveryRulesType) {
  EXPECT_EQ(testsupport::ChunkText(*vm_, R"(
    local property = BattleProperty()
    property.kindAdditions[1] = 0.5
    property:RefreshKindAddition(2, 0)
    assert(property.kindAdditions[1] == 0)
    local ok, err = pcall(function() property:RefreshKindAddition(7, 1) end)
    assert(not ok and tostring(err):find("is not 1 to 4"), tostring(err))
    property:GetRunes(nil, 0)
    assert(property.runeAdditionalTowerAttackPower.Count == 0)
    property.godAdditionalTowerCritRate[TowerKind.Range] = 0.5
    local tower = TowerDefine()
    tower.Kind = 2
    assert(property:TryCrit(tower, 0.5) and not property:TryCrit(tower, 0.51))
    assert(BattleProperty.KindOf(3) == TowerKind.Magic)

    local hub = BattleEvent()
    local analytics = BattleAnalytics(hub)
    hub:DispatchDamage(12, true, BigInteger("300"))
    hub:DispatchDamage(5, false, BigInteger("100"))
    local report = analytics:GetDamageAnalytics()
    assert(report[1].id == 5 and report[1].damage == "100")

    local go = Engine.SceneObject("bloodnum")
    local number = go:AddComponent(BloodNum)
    number.critText = Engine.SceneObject("Crit"):AddComponent(Engine.Text)
    number:SetNum(true, "9")
    return number.critText.text .. " " .. report[0].damageRate
  )"),
            "9 0.75");
}

}  // namespace
