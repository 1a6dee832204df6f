// Way: the way points of one monster path. Way1 is the centre line through the path's corners
// (the first cell, every cell where it turns, the last cell); Way2 and Way3 are the corner lists
// of two and three monsters walking abreast, offset sideways from the centre line; the AllWay
// lines hold a point for every cell of the path. Lane 0 of the two lanes and lane 1 of the three
// lanes lie on the left of the travel direction.
//
// The offset tables are shared dictionaries (scripts may read them); a corner table has entries
// only for the two directions perpendicular to the incoming one.
#pragma once

#include <array>

#include "battle/base/dir.h"
#include "battle/base/grid_pos.h"
#include "core/dictionary.h"
#include "core/list.h"
#include "platform/engine/vector2.h"

class Way {
 public:
  using Line = core::List<engine::Vector2>;
  // Lane offsets by direction.
  using OffsetTable = core::Dictionary<Dir, Line>;

  // Start, end and straight points, by travel direction.
  static OffsetTable startWay3;
  static OffsetTable startWay2;
  // Corner points, one table per incoming direction, keyed by the outgoing direction.
  static OffsetTable upway3;
  static OffsetTable downway3;
  static OffsetTable leftway3;
  static OffsetTable rightway3;
  static OffsetTable upway2;
  static OffsetTable downway2;
  static OffsetTable leftway2;
  static OffsetTable rightway2;

  // Incoming direction -> its corner table; filled by Init.
  core::Dictionary<Dir, OffsetTable> turnWay3;
  core::Dictionary<Dir, OffsetTable> turnWay2;

  Line Way1;
  std::array<Line, 2> Way2;
  std::array<Line, 3> Way3;
  Line AllWay1;
  std::array<Line, 2> AllWay2;
  std::array<Line, 3> AllWay3;

  Way();

  // Rebuilds every line from the cells of a path. Two equal consecutive cells or a path that
  // turns back have no lane offsets: that throws std::invalid_argument naming the cells, and
  // the lines keep what they held (they are refilled in place only once the new points are
  // complete, so handles that scripts hold stay valid).
  void ResetPath(const core::List<GridPos>& path);

 private:
  void Init();
};
