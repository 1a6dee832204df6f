/*
 * Exercises a registry that maps a kind name to a factory and calls it with the arguments passed
 * to Create. Small shape classes stand in as products, and their description shows which factory
 * ran and with what value. Bad registrations and unknown names raise different exception types,
 * whose messages include the label given to the constructor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/base/kind_registry.h"

namespace {

// The registry hands out products as unique_ptr<Shape>, so the virtual destructor is needed to
// destroy a Square correctly.
struct Shape {
  virtual ~Shape() = default;
  virtual std::string Describe() const = 0;
};

struct Square : Shape {
  explicit Square(int side_) : side(side_) {}
  int side;
  std::string Describe() const override { return "square " + std::to_string(side); }
};

using Shapes = KindRegistry<std::unique_ptr<Shape>, int>;

TEST(KindRegistryTest, MakesTheKindRegisteredUnderTheNameWithTheArguments) {
  Shapes shapes("shape kind");
  shapes.Add("Square", [](int side) { return std::make_unique<Square>(side); });
  shapes.Add("Dot", [](int) { return std::make_unique<Square>(0); });

  EXPECT_EQ(shapes.Create("Square", 3)->Describe(), "square 3");
  EXPECT_TRUE(shapes.Has("Dot"));
  EXPECT_FALSE(shapes.Has("square"));
  // Names come back sorted, not in registration order: Dot was added second. Lookup is
  // case-sensitive.
  EXPECT_EQ(shapes.Names(), (std::vector<std::string>{"Dot", "Square"}));
}

TEST(KindRegistryTest, RefusesBadRegistrationsAndNamesTheUnknownKind) {
  Shapes shapes("shape kind");
  shapes.Add("Square", [](int side) { return std::make_unique<Square>(side); });

  struct Case {
    std::string name;
    Shapes::Factory factory;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", [](int) { return nullptr; }, "a shape kind needs a name"},
      {"Circle", nullptr, "the shape kind \"Circle\" needs a factory"},
      {"Square", [](int) { return nullptr; }, "the shape kind \"Square\" is registered twice"},
  };
  for (const auto& c : cases) {
    try {
      shapes.Add(c.name, c.factory);
      ADD_FAILURE() << "accepted " << c.name;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
  // The refused duplicate must not have replaced the first factory, which would now return null.
  EXPECT_EQ(shapes.Create("Square", 2)->Describe(), "square 2");

  try {
    shapes.Create("Hexagon", 1);
    ADD_FAILURE() << "made an unknown kind";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "unknown shape kind \"Hexagon\"");
  }
}

}  // namespace
