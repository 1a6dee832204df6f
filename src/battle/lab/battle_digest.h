// A digest of everything in a battle that the simulation decides: the state, every tower, god,
// monster and projectile with its exact numbers (floats by their bits), in list order, plus
// whatever the caller adds (gold, wave, kills). Two plays of the same inputs give the same
// digest after every step; the first step where they differ is where they parted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Battle;

// 64-bit FNV-1a over the fields fed in order: fast enough to run after every step.
class StateHasher {
 public:
  void Add(std::uint64_t value);
  void Add(std::int64_t value) { Add(static_cast<std::uint64_t>(value)); }
  void Add(std::int32_t value) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
  void Add(bool value) { Add(std::uint64_t{value ? 1u : 0u}); }
  void Add(float value);
  void Add(std::string_view text);

  std::uint64_t Value() const { return state_; }
  // The value folded to the 32 bits a replay keeps per step.
  std::uint32_t Short() const { return static_cast<std::uint32_t>(state_ ^ (state_ >> 32)); }
  // 16 hex digits.
  std::string Hex() const;

 private:
  void Byte(std::uint8_t byte) {
    state_ ^= byte;
    state_ *= 0x100000001b3ull;
  }
  std::uint64_t state_ = 0xcbf29ce484222325ull;
};

// Feeds the battle's state into the hasher.
void AddBattleState(const Battle& battle, StateHasher& hasher);
