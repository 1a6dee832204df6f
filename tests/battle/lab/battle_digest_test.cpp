// State digests: equal battles digest equally, and each kind of difference the simulation can
// make shows.
#include "battle/lab/battle_digest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "battle/base/battle_info.h"
#include "battle/battle.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "platform/engine/app.h"

namespace {

// A battle with one tower and one monster, changed by the given edit.
std::uint64_t DigestAfter(const std::function<void(Tower&, Monster&)>& edit) {
  // Each call builds a new battle from the same values, so no edit carries over into the next
  // digest.
  auto battle = Battle::Create(BattleInfo{});
  auto tower = std::make_shared<Tower>(battle, 1);
  tower->gridPos = {1, -1};
  auto monster = std::make_shared<Monster>(battle, nullptr);
  monster->pos = {2, 0, -2};
  monster->life = core::BigInteger(40);
  battle->towers.Add(tower);
  battle->monsters.Add(monster);
  // The edit runs after both units have joined the battle and before hashing, so its change is the
  // only difference from the base.
  edit(*tower, *monster);
  StateHasher h;
  AddBattleState(*battle, h);
  return h.Value();
}

TEST(BattleDigestTest, EqualBattlesAgreeAndEveryDifferenceShows) {
  engine::App::Reset();
  const std::uint64_t base = DigestAfter([](Tower&, Monster&) {});
  // A second unedited battle must match, which fails if the digest takes in addresses or anything
  // left from the earlier battle.
  EXPECT_EQ(DigestAfter([](Tower&, Monster&) {}), base);
  const std::vector<std::function<void(Tower&, Monster&)>> edits{
      [](Tower& t, Monster&) { t.gridPos.x = 2; },
      [](Tower& t, Monster&) { t.towerLevel = 2; },
      [](Tower& t, Monster&) { t.working = false; },
      [](Tower& t, Monster&) { t.attackPower = core::BigInteger(1); },
      [](Tower&, Monster& m) { m.pos.x = std::nextafter(2.0f, 3.0f); },  // one bit of one float
      [](Tower&, Monster& m) { m.life = core::BigInteger(39); },
      [](Tower&, Monster& m) { m.SetIsDead(true); },
      [](Tower&, Monster& m) { m.stun = 1; },
  };
  // Each edit is compared with the base, not with the other edits; the index printed on failure is
  // its place in the list above.
  for (std::size_t i = 0; i < edits.size(); ++i) EXPECT_NE(DigestAfter(edits[i]), base) << "edit " << i;
  engine::App::Reset();
}

TEST(BattleDigestTest, HasherFormsAndFieldBoundaries) {
  StateHasher a;
  a.Add(std::string_view("ab"));
  a.Add(std::string_view("c"));
  StateHasher b;
  b.Add(std::string_view("a"));
  b.Add(std::string_view("bc"));
  EXPECT_NE(a.Value(), b.Value());  // lengths keep texts apart
  // Pins the value of a hasher that was given nothing, which comparing digests with each other
  // would not catch.
  EXPECT_EQ(StateHasher().Hex(), "cbf29ce484222325");
  EXPECT_EQ(a.Hex().size(), 16u);
  // The upper half is folded onto the lower by exclusive or, so both count: cbf29ce484222325 would
  // give 4fd0bfc1.
  EXPECT_EQ(a.Short(), static_cast<std::uint32_t>(a.Value() ^ (a.Value() >> 32)));
}

}  // namespace
