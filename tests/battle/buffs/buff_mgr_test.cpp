// Adding buffs by group and rule, stacking, time limits on the battle timer, and the manager's
// list.
#include "battle/buffs/buff_mgr.h"

#include <gtest/gtest.h>

#include "battle/buffs/buff.h"
#include "battle/buffs/buff_action.h"
#include "buff_fixture.h"
#include "table/config_error.h"
#include "table/records/buff_define.h"

namespace {

// Rows 1, 2 and 3 share a group with priorities 2, 1 and 2. A new buff is refused only if its
// priority is lower than that of the live one, so an equal one wins. The loser is marked dead at
// once but leaves the list only in Update, so until then old and new stand side by side.
TEST_F(BuffTest, ReplaceRefusesALowerPriorityAndReplacesAnEqualOneAtTheNextUpdate) {
  auto monster = MakeMonster();
  BuffMgr& mgr = *monster->buffMgr;
  const auto first = mgr.AddBuff(monster, Args(1, 0));
  ASSERT_NE(first, nullptr);

  EXPECT_EQ(mgr.AddBuff(monster, Args(2, 0)), nullptr) << "priority 1 against a live 2";
  EXPECT_FALSE(first->IsDead());
  EXPECT_EQ(mgr.buffs.Count(), 1u);

  const auto other = mgr.AddBuff(monster, Args(4, 0));
  EXPECT_FALSE(first->IsDead()) << "another group does not meet it";

  const auto equal = mgr.AddBuff(monster, Args(3, 0));
  ASSERT_NE(equal, nullptr);
  EXPECT_NE(equal, first);
  EXPECT_TRUE(first->IsDead());
  EXPECT_EQ(mgr.buffs.Count(), 3u) << "the replaced buff stays until the next update";
  mgr.Update();
  ASSERT_EQ(mgr.buffs.Count(), 2u);
  EXPECT_EQ(mgr.buffs[0], other);
  EXPECT_EQ(mgr.buffs[1], equal);

  // A higher priority replaces the lower one the same way.
  mgr.RemoveBuff(3);
  // Empties the group first; with the priority 2 buff still alive, row 2 would be refused.
  mgr.Update();
  const auto low = mgr.AddBuff(monster, Args(2, 0));
  const auto high = mgr.AddBuff(monster, Args(1, 0));
  EXPECT_TRUE(low->IsDead());
  EXPECT_NE(high, nullptr);
}

TEST_F(BuffTest, OverlayStacksToItsMaximumAndEachAdditionRestartsTheTime) {
  auto monster = MakeMonster();
  const auto args = Args(10, 2);
  std::vector<std::int32_t> counts;
  std::shared_ptr<Buff> buff;
  // Adds at ticks 0, 5, 10 and 15. The fourth addition finds the maximum of 3 reached and leaves
  // the count alone, but still restarts the 2 s: the end moves to 15 + 20 = tick 35.
  for (int tick = 0; tick <= 15; ++tick) {
    if (tick % 5 == 0) {
      auto got = monster->buffMgr->AddBuff(monster, args);
      if (!buff) buff = got;
      EXPECT_EQ(got, buff) << "the addition is absorbed by the first buff";
      counts.push_back(buff->overlayCount);
    }
    // No step after the last addition, so the loop leaves the battle at tick 15.
    if (tick < 15) Step();
  }
  EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 2, 3, 3}));
  Step(19);  // tick 34
  EXPECT_FALSE(buff->IsDead());
  Step();  // tick 35: 2 s after the last addition
  EXPECT_TRUE(buff->IsDead());
  EXPECT_EQ(monster->buffMgr->buffs.Count(), 0u) << "the unit's update dropped it";
}

TEST_F(BuffTest, ResetTimeRestartsTheBuffWithoutStacking) {
  auto monster = MakeMonster();
  const auto buff = monster->buffMgr->AddBuff(monster, Args(11, 1));
  // The second addition comes at tick 8 and moves the end from tick 10 to 18; the buff is still
  // alive at 17.
  Step(8);
  EXPECT_EQ(monster->buffMgr->AddBuff(monster, Args(11, 1)), buff);
  EXPECT_EQ(buff->overlayCount, 1);
  Step(9);
  EXPECT_FALSE(buff->IsDead());
  Step();
  EXPECT_TRUE(buff->IsDead());
}

TEST_F(BuffTest, SetOverlayClampsAndStepsOneStackAtATimeRestartingTheTimer) {
  auto monster = MakeMonster();
  const auto buff = monster->buffMgr->AddBuff(monster, Args(12, 3));
  buff->AddOverlay();
  ASSERT_EQ(buff->overlayCount, 2);
  auto counter = std::make_shared<BuffAction>(buff, nullptr);
  int added = 0;
  int removed = 0;
  counter->OnAddOverlay = [&added] { ++added; };
  counter->OnDecOverlay = [&removed] { ++removed; };
  // Added at two stacks, so it counts from there: a request for 10 is clamped to 5 and makes three
  // single additions.
  buff->buffActions.Add(counter);

  Step(10);
  buff->SetOverlay(10);
  EXPECT_EQ(buff->overlayCount, 5);
  EXPECT_EQ(added, 3);
  Step(29);
  EXPECT_FALSE(buff->IsDead()) << "the time restarted at tick 10";
  // Clamped to 0, which takes off five stacks one by one. Lowering restarts the time as well: at
  // tick 39 the end moves from 40 to 69.
  buff->SetOverlay(-4);
  EXPECT_EQ(buff->overlayCount, 0);
  EXPECT_EQ(removed, 5);
  EXPECT_FALSE(buff->IsDead()) << "no stacks left does not end the buff";
  buff->DecOverlay();
  EXPECT_EQ(removed, 5) << "nothing below 0";
  Step(29);
  EXPECT_FALSE(buff->IsDead());
  Step();
  EXPECT_TRUE(buff->IsDead());
}

TEST_F(BuffTest, WithoutATimeLimitABuffLastsUntilRemovedAndRemovingAnAbsentIdChangesNothing) {
  auto monster = MakeMonster();
  const auto args = Args(20, 0);
  // A missing duration and a duration of 0 mean the same: no destroyTimer is made, and only
  // RemoveBuff followed by Update takes the buff away.
  args->duration = nullptr;
  const auto forever = monster->buffMgr->AddBuff(monster, args);
  const auto zero = monster->buffMgr->AddBuff(monster, Args(22, 0));
  EXPECT_EQ(forever->destroyTimer, nullptr);
  EXPECT_EQ(zero->destroyTimer, nullptr);
  Step(1000);
  monster->buffMgr->RemoveBuff(99);
  monster->buffMgr->Update();
  EXPECT_EQ(monster->buffMgr->buffs.Count(), 2u);
  EXPECT_FALSE(forever->IsDead());
  monster->buffMgr->RemoveBuff(20);
  monster->buffMgr->Update();
  EXPECT_TRUE(forever->IsDead());
  EXPECT_EQ(monster->buffMgr->GetBuff(22), zero);
  EXPECT_EQ(monster->buffMgr->GetBuff(20), nullptr);
}

TEST_F(BuffTest, ADeadCarrierGetsNoBuffAndRunsNoEndActions) {
  auto monster = MakeMonster();
  const auto slow = monster->buffMgr->AddBuff(monster, Args(20, 1, {{BuffAttrType::Speed, -0.5f}}));
  monster->SetIsDead(true);
  EXPECT_EQ(monster->buffMgr->AddBuff(monster, Args(22, 1)), nullptr);
  EXPECT_EQ(monster->buffMgr->buffs.Count(), 1u);
  // Twice the slow's duration passes, but the buffs of a dead unit no longer run, so its timer
  // does not end it and the speed rate is not taken back.
  Step(20);
  EXPECT_FALSE(slow->IsDead()) << "its end never ran";
  EXPECT_EQ(monster->spdBuffs.Count(), 1u);
}

TEST_F(BuffTest, ARowTheTablesLackIsRefusedAndLogged) {
  auto monster = MakeMonster();
  EXPECT_EQ(monster->buffMgr->AddBuff(monster, Args(999, 1)), nullptr);
  EXPECT_EQ(console.Count("GetBuffById failed, Id: 999"), 1u);
  EXPECT_TRUE(monster->buffMgr->buffs.Empty());
  // AddBuff looks for the row first and answers with null and a log entry. AddNewBuff called
  // directly has no such answer and throws, so its caller has to know that the row exists.
  EXPECT_THROW(monster->buffMgr->AddNewBuff(monster, Args(999, 1)), ConfigError);
  EXPECT_EQ(monster->buffMgr->AddBuff(monster, nullptr), nullptr);
}

}  // namespace
