/*
 * Registers the shared test types under Test, leaving Unit and Board to functions of their own.
 */
#include "test_types.h"

namespace bindtest {

void Register(engine::lua::Registry& r) {
  r.Enum<Dir>("Test.Dir").Value("Right", Dir::Right).Value("Up", Dir::Up).Value("Left", Dir::Left).Value("Down", Dir::Down);
  r.Value<Point>("Test.Point").Constructor<>().Constructor<int, int>().Field("x", &Point::x).Field("y", &Point::y).Method(
      "Sum", &Point::Sum);
  r.Value<Tracker>("Test.Tracker").Constructor<>();
  RegisterUnit(r);
  // Only Tower's additions are listed; Life and Damage reach scripts through the Unit base.
  r.Class<Tower>("Test.Tower").Base<Unit>().Constructor<>().Field("Level", &Tower::Level).Method("Upgrade", &Tower::Upgrade);
  RegisterBoard(r);
}

}  // namespace bindtest
