/*
 * Reduces a battle to one 64-bit number by feeding its fields, byte by byte, into a StateHasher.
 * AddBattleState walks the unit lists in order, and the Add overloads turn each field into bytes.
 * The order and width of the fields shape the result, so adding, dropping or moving one makes
 * digests recorded earlier incomparable.
 */
#include "battle/lab/battle_digest.h"

#include <bit>
#include <cstdio>

#include "battle/battle.h"
#include "battle/projectiles/bullet.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"

// Shifting takes the lowest byte first whatever the machine's byte order: 258 feeds 2, 1 and then
// six zeros.
void StateHasher::Add(std::uint64_t value) {
  for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The bits are hashed, not the value, so 0.0 and -0.0 count as different.
void StateHasher::Add(float value) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }

void StateHasher::Add(std::string_view text) {
  // The length goes first to keep neighbouring texts apart: "ab", "c" and "a", "bc" give different
  // bytes.
  Add(static_cast<std::uint64_t>(text.size()));
  for (char c : text) Byte(static_cast<std::uint8_t>(c));
}

std::string StateHasher::Hex() const {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(state_));
  return hex;
}

namespace {

void AddPosition(StateHasher& h, engine::Vector3 p) {
  h.Add(p.x);
  h.Add(p.y);
  h.Add(p.z);
}

}  // namespace

void AddBattleState(const Battle& battle, StateHasher& h) {
  h.Add(static_cast<std::int32_t>(battle.battleState));
  // The count includes entries the loop skips, so a skipped entry still leaves a trace.
  h.Add(static_cast<std::uint64_t>(battle.towers.Count()));
  for (const auto& unit : battle.towers) {
    const auto tower = std::dynamic_pointer_cast<Tower>(unit);
    if (!tower) continue;
    h.Add(tower->towerId);
    h.Add(tower->gridPos.x);
    h.Add(tower->gridPos.y);
    h.Add(static_cast<std::int32_t>(tower->towerKind));
    h.Add(tower->towerLevel);
    h.Add(tower->forge);
    h.Add(tower->working);
    h.Add(tower->IsDead());
    h.Add(tower->attackPower.ToString());
  }
  h.Add(static_cast<std::uint64_t>(battle.gods.Count()));
  for (const auto& god : battle.gods) {
    if (!god) continue;
    h.Add(god->id);
    h.Add(god->godLevel);
    h.Add(god->working);
    AddPosition(h, god->pos);
  }
  h.Add(static_cast<std::uint64_t>(battle.monsters.Count()));
  for (const auto& unit : battle.monsters) {
    const auto monster = std::dynamic_pointer_cast<Monster>(unit);
    if (!monster) continue;
    AddPosition(h, monster->pos);
    h.Add(monster->IsDead());
    h.Add(monster->life.ToString());
    h.Add(monster->spd);
    h.Add(monster->moveDist);
    h.Add(monster->stun);
    h.Add(monster->knockback);
  }
  // Without a bullet manager nothing is fed, whereas an empty one feeds a count of 0.
  if (battle.bulletMgr) {
    h.Add(static_cast<std::uint64_t>(battle.bulletMgr->bullets.Count()));
    for (const auto& bullet : battle.bulletMgr->bullets) {
      if (!bullet) continue;
      AddPosition(h, bullet->pos);
      h.Add(bullet->IsDead());
    }
  }
}
