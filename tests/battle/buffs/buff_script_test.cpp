// The buffs driven from real Lua: descriptions made by the script, the adding rules, script
// callbacks on an action, the effect lists and the fields a buff cannot do without.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/bindings.h"
#include "buff_fixture.h"
#include "lua_chunk.h"
#include "platform/lua/binding.h"
#include "platform/lua/vm.h"
#include "table/bindings.h"

namespace {

// Runs Lua chunks against the buff manager of a real monster and checks the outcome twice: by
// asserts inside the chunk, and by the returned text or native fields outside it. SetUp registers
// the two binding sets, creates the Vm and then publishes the monster as a global. All chunks of a
// test share that Vm, so a global set by one Run call is still there for the next Run or ErrorOf
// call.
class BuffScriptTest : public BuffTest {
 protected:
  void SetUp() override {
    BuffTest::SetUp();
    engine::lua::Registry::Global().Use("battle", RegisterBattleBindings);
    engine::lua::Registry::Global().Use("table", RegisterTableBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
    monster = MakeMonster();
    vm_->Globals().Set("monster", std::static_pointer_cast<Unit>(monster));
  }
  void TearDown() override {
    // The Vm goes first, so that whatever its globals still refer to is let go while the base
    // fixture is standing.
    vm_.reset();
    BuffTest::TearDown();
  }
  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }
  std::string ErrorOf(const std::string& code) { return testsupport::ChunkError(*vm_, code); }

  std::unique_ptr<engine::lua::Vm> vm_;
  std::shared_ptr<Monster> monster;
};

TEST_F(BuffScriptTest, AScriptAddsStacksAndEndsBuffsAndHearsTheirCallbacks) {
  // RemoveBuff marks the buff dead but leaves it in the list, which still counts 1; the following
  // Update takes it out. The result "0 end 0" therefore reads as no buffs left, one OnDestroy call
  // and no effects.
  EXPECT_EQ(Run(R"(
    mgr = monster.buffMgr
    assert(BuffAttrType.Knockback == 6 and EffectType.AttachModel == 1 and EffectState.Remove == 2)
    local args = BuffArgs()
    args.id = 22
    local attr = BuffAttr()
    attr.buffAttrType = BuffAttrType.Stun
    args.buffAttrs:Add(attr)
    local buff = mgr:AddBuff(monster, args)
    assert(buff.overlayCount == 1 and buff.buffDef.Id == 22 and not buff.IsDead)
    assert(buff.buffArgs == args and buff.unit == monster and buff.destroyTimer == nil)
    assert(mgr:GetBuff(22) == buff and #buff.buffActions == 1)

    local seen = {}
    local action = BuffAction(buff, attr)
    action.OnDestroy = function() seen[#seen + 1] = 'end' end
    buff.buffActions:Add(action)
    mgr:RemoveBuff(22)
    assert(buff.IsDead and #mgr.buffs == 1)
    mgr:Update()
    return #mgr.buffs .. ' ' .. table.concat(seen, ',') .. ' ' .. #mgr.effectList
  )"),
            "0 end 0");
  EXPECT_EQ(monster->stun, 0) << "the stun the script added ended with the buff";
}

TEST_F(BuffScriptTest, ABuffRefusesToLoseItsDescriptionOrRow) {
  Run(R"(
    mgr = monster.buffMgr
    local args = BuffArgs()
    args.id = 12
    buff = mgr:AddBuff(monster, args)
  )");
  // The buff was stored as a global, not a local, which is how these separate chunks can reach it.
  EXPECT_NE(ErrorOf("buff.buffDef = nil").find("cannot be nil"), std::string::npos);
  EXPECT_NE(ErrorOf("buff.buffArgs = nil").find("cannot be nil"), std::string::npos);
  // Asking for 99 layers gives 5: the count is capped for this buff. It also shows the buff still
  // works after the two refused assignments.
  EXPECT_EQ(Run("buff:SetOverlay(99) return buff.overlayCount"), "5");
}

TEST_F(BuffScriptTest, EffectListsCrossAsValuesAndDiffTakesNil) {
  // Diff treats nil as an empty earlier list, so the first entry comes back marked Add, and
  // comparing a list with itself gives nothing. List indexes start at 0 here, so now[1] is the
  // second of the two effects.
  EXPECT_EQ(Run(R"(
    mgr = monster.buffMgr
    local args = BuffArgs()
    args.id = 32
    args.duration = Variable()
    args.duration.valueType = ValueType.Float
    args.duration.floatV = 2.5
    local buff = mgr:AddBuff(monster, args)
    assert(buff.destroyTimer ~= nil)
    local now = BuffEffect.Collect(mgr.buffs)
    local added = BuffEffect.Diff(nil, now)
    local first = added[0]
    assert(first.effState == EffectState.Add and first == now[0])
    return #now .. ' ' .. now[1].effModel .. ' ' .. #BuffEffect.Diff(now, now)
  )"),
            "2 fx_poison 0");
}

}  // namespace
