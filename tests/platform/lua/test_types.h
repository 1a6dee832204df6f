// Native types the binding tests expose, registered once per process.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dictionary.h"
#include "core/event.h"
#include "core/list.h"
#include "platform/lua/binding.h"
#include "lua_chunk.h"

namespace bindtest {

enum class Dir { Right = 0, Up = 1, Left = 2, Down = 3 };

struct Point {
  int x = 0;
  int y = 0;
  Point() = default;
  Point(int x_, int y_) : x(x_), y(y_) {}
  bool operator==(const Point&) const = default;
  int Sum() const { return x + y; }
};

// Counts live instances, so tests can see destructors run.
struct Tracker {
  static inline int alive = 0;
  Tracker() { ++alive; }
  Tracker(const Tracker&) { ++alive; }
  ~Tracker() { --alive; }
};

class Unit : public std::enable_shared_from_this<Unit> {
 public:
  virtual ~Unit() = default;
  virtual std::string Kind() const { return "unit"; }

  int Life = 100;
  bool Flying = false;
  float Speed = 1.5f;
  std::uint8_t Rank = 0;
  const int Id = 7;
  std::string Label;
  Point Where;
  Dir Facing = Dir::Right;
  core::List<std::string> Tags;
  core::Dictionary<std::string, int> Stats;
  core::Event<int> OnDamage;
  std::function<int(int)> Modifier;
  std::optional<int> Bonus;

  void Damage(int amount) {
    if (amount < 0) throw std::invalid_argument("negative damage");
    Life -= amount;
    OnDamage.Raise(amount);
  }
  int Armor() const { return armor_; }
  void SetArmor(int armor) { armor_ = armor; }

  std::string Hit(int amount) { return "int " + std::to_string(amount); }
  std::string Hit(const std::string& text) { return "text " + text; }
  std::string Hit(int a, int b) { return "two " + std::to_string(a + b); }

  bool TryHeal(int amount, int& healedTo) {
    if (amount <= 0) return false;
    Life += amount;
    healedTo = Life;
    return true;
  }
  int ApplyModifier(int value) const { return Modifier ? Modifier(value) : value; }

  static inline int created = 0;
  static std::shared_ptr<Unit> Make() {
    ++created;
    return std::make_shared<Unit>();
  }

 private:
  int armor_ = 3;
};

class Tower : public Unit {
 public:
  std::string Kind() const override { return "tower"; }
  int Level = 1;
  void Upgrade() { ++Level; }
};

// A holder of native objects for identity and sharing tests.
struct Board {
  std::shared_ptr<Unit> first = std::make_shared<Tower>();
  std::vector<std::shared_ptr<Unit>> all{first, std::make_shared<Unit>()};
  std::shared_ptr<Unit> First() const { return first; }
  std::vector<int> Numbers() const { return {1, 2, 3}; }
  int SumOf(const std::vector<int>& values) const {
    int sum = 0;
    for (int v : values) sum += v;
    return sum;
  }
  std::string Join(const engine::lua::Params& values) const {
    std::string text;
    for (const auto& v : values) text += (text.empty() ? "" : "|") + v.ToText();
    return text;
  }
  Tracker MakeTracker() const { return Tracker(); }
  void TakeTracker(const Tracker&) {}
  int CallBack(const std::function<int(int)>& f) const { return f(20); }
  // Holds a Tracker in its own frame while the script runs.
  int CallHolding(const std::function<int(int)>& f) const {
    Tracker held;
    return f(1);
  }
  // Holds a Tracker while a Lua API call raises a Lua error through this frame.
  static int RawHolding(lua_State* L) {
    Tracker held;
    return static_cast<int>(luaL_checkinteger(L, 1));
  }
  static core::Bytes Reverse(core::Bytes bytes) { return core::Bytes(bytes.rbegin(), bytes.rend()); }
  static core::BigInteger Square(const core::BigInteger& value) { return value * value; }
};

// Exposes the types above as Test.*. The registrations compile once (test_types.cpp, with
// Test.Unit and Test.Board in test_unit_type.cpp and test_board_type.cpp), not in every test
// file.
void Register(engine::lua::Registry& r);
void RegisterUnit(engine::lua::Registry& r);
void RegisterBoard(engine::lua::Registry& r);

// A fresh VM with the test types.
class BindingTest : public ::testing::Test {
 protected:
  static std::unique_ptr<engine::lua::Vm> MakeVm() {
    engine::lua::Registry::Global().Use("bindtest", Register);
    return std::make_unique<engine::lua::Vm>();
  }

  // Runs a chunk and returns its first result.
  engine::lua::Variant Run(const std::string& code) {
    auto results = vm_->DoString(code);
    return results.empty() ? engine::lua::Variant() : results.front();
  }
  // The error message of a chunk that must fail.
  std::string ErrorOf(const std::string& code) { return testsupport::ChunkError(*vm_, code); }

  std::unique_ptr<engine::lua::Vm> vm_ = MakeVm();
};

}  // namespace bindtest
