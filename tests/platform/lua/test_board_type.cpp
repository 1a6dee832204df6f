/*
 * Binds Board to scripts as Test.Board, the class through which the tests pass lists, callbacks
 * and trackers between C++ and Lua.
 */
#include "test_types.h"

namespace bindtest {

void RegisterBoard(engine::lua::Registry& r) {
  // Method entries need a board as self; static ones are called without one.
  r.Class<Board>("Test.Board")
      .Constructor<>()
      .Method("First", &Board::First)
      .Field("all", &Board::all)
      .Method("Numbers", &Board::Numbers)
      .Method("SumOf", &Board::SumOf)
      .Method("Join", &Board::Join)
      .Method("MakeTracker", &Board::MakeTracker)
      .Method("TakeTracker", &Board::TakeTracker)
      .Method("CallBack", &Board::CallBack)
      .Method("CallHolding", &Board::CallHolding)
      .RawStatic("RawHolding", &Board::RawHolding)
      .Static("Reverse", &Board::Reverse)
      .Static("Square", &Board::Square);
}

}  // namespace bindtest
