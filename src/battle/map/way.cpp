/*
 * Turns the cells of a path into way points for one, two and three lanes. ResetPath walks the
 * steps between neighbouring cells, takes each step's direction from BattleFunc::GetDir and adds
 * one point per cell: the cell's position plus lane offsets, found by direction in the start
 * tables or, at a turn, by incoming and outgoing direction in the turn tables. The points gather
 * in a local Lines, and the member lines are refilled after the last lookup has succeeded. The
 * turn tables must be filled before the first turn is looked up; the constructor sees to that
 * through Init.
 */
#include "battle/map/way.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/base/battle_func.h"

namespace {

using engine::Vector2;

const char* DirName(Dir dir) {
  switch (dir) {
    case Dir::Right: return "Right";
    case Dir::Up: return "Up";
    case Dir::Left: return "Left";
    case Dir::Down: return "Down";
    case Dir::Invalid: break;
  }
  return "Invalid";
}

// The points of one rebuild, collected before they replace the Way's lines.
struct Lines {
  std::vector<Vector2> way1, allWay1;
  std::array<std::vector<Vector2>, 2> way2, allWay2;
  std::array<std::vector<Vector2>, 3> way3, allWay3;
};

// Where a lookup happens, for the error message: the step from cell `index` to the next one
// (or the path's only cell) and, at a turn, the direction it turns from.
struct Site {
  // Held by reference, so a Site must not outlive the path; ResetPath builds one per point and
  // drops it after the lookups.
  const core::List<GridPos>& path;
  std::size_t index;
  Dir from = Dir::Invalid;

  std::string Text() const {
    std::string text = "at cell " + std::to_string(index) + " " + path[index].ToString();
    if (index + 1 < path.Count()) text += " -> " + path[index + 1].ToString();
    if (from != Dir::Invalid) text += std::string(", turning from ") + DirName(from);
    return text;
  }
};

// The offsets of `lanes` lanes at one point; a missing entry or a short list is an error.
template <std::size_t lanes>
const Way::Line& Offsets(const Way::OffsetTable* table, Dir dir, const Site& site) {
  // A null table means that the incoming direction has no turn table; it ends in the same error as
  // a missing entry.
  const Way::Line* offsets = table != nullptr ? table->Find(dir) : nullptr;
  if (offsets == nullptr) {
    throw std::invalid_argument("Way.ResetPath: no " + std::to_string(lanes) + "-lane offsets for direction " +
                                DirName(dir) + " " + site.Text());
  }
  // Extra entries are accepted and ignored, since AddLanes reads just the first `lanes` of them.
  if (offsets->Count() < lanes) {
    throw std::invalid_argument("Way.ResetPath: the " + std::to_string(lanes) + "-lane offsets for direction " +
                                DirName(dir) + " have fewer than " + std::to_string(lanes) + " entries");
  }
  return *offsets;
}

// Adds p, shifted by each lane's offset, to the lane lists; a null `corners` keeps a straight
// point out of the corner lists.
template <std::size_t lanes>
void AddLanes(std::array<std::vector<Vector2>, lanes>& all, std::array<std::vector<Vector2>, lanes>* corners,
              Vector2 p, const Way::Line& offsets) {
  for (std::size_t k = 0; k < lanes; ++k) {
    const Vector2 point = p + offsets[k];
    all[k].push_back(point);
    if (corners != nullptr) (*corners)[k].push_back(point);
  }
}

void Refill(Way::Line& line, const std::vector<Vector2>& points) {
  line.Clear();
  line.AddRange(points);
}

template <std::size_t lanes>
void Refill(std::array<Way::Line, lanes>& lines, const std::array<std::vector<Vector2>, lanes>& points) {
  for (std::size_t k = 0; k < lanes; ++k) Refill(lines[k], points[k]);
}

}  // namespace

// On a straight the offsets are purely sideways. Lane 0 of the three runs on the centre line, lane
// 2 on the right.
Way::OffsetTable Way::startWay3{
    {Dir::Right, {{0, 0}, {0, 0.3f}, {0, -0.3f}}},
    {Dir::Left, {{0, 0}, {0, -0.3f}, {0, 0.3f}}},
    {Dir::Up, {{0, 0}, {-0.3f, 0}, {0.3f, 0}}},
    {Dir::Down, {{0, 0}, {0.3f, 0}, {-0.3f, 0}}},
};
Way::OffsetTable Way::startWay2{
    {Dir::Right, {{0, 0.2f}, {0, -0.2f}}},
    {Dir::Left, {{0, -0.2f}, {0, 0.2f}}},
    {Dir::Up, {{-0.2f, 0}, {0.2f, 0}}},
    {Dir::Down, {{0.2f, 0}, {-0.2f, 0}}},
};
// A corner offset is the sum of the straight offsets of its two directions, so a lane stays
// parallel to the centre line on both sides of the turn. Up then Right, lane 1: (-0.3, 0) + (0,
// 0.3) = (-0.3, 0.3). Changing a start table means changing the corner tables with it.
Way::OffsetTable Way::upway3{
    {Dir::Right, {{0, 0}, {-0.3f, 0.3f}, {0.3f, -0.3f}}},
    {Dir::Left, {{0, 0}, {-0.3f, -0.3f}, {0.3f, 0.3f}}},
};
Way::OffsetTable Way::downway3{
    {Dir::Right, {{0, 0}, {0.3f, 0.3f}, {-0.3f, -0.3f}}},
    {Dir::Left, {{0, 0}, {0.3f, -0.3f}, {-0.3f, 0.3f}}},
};
Way::OffsetTable Way::leftway3{
    {Dir::Up, {{0, 0}, {-0.3f, -0.3f}, {0.3f, 0.3f}}},
    {Dir::Down, {{0, 0}, {0.3f, -0.3f}, {-0.3f, 0.3f}}},
};
Way::OffsetTable Way::rightway3{
    {Dir::Up, {{0, 0}, {-0.3f, 0.3f}, {0.3f, -0.3f}}},
    {Dir::Down, {{0, 0}, {0.3f, 0.3f}, {-0.3f, -0.3f}}},
};
Way::OffsetTable Way::upway2{
    {Dir::Right, {{-0.2f, 0.2f}, {0.2f, -0.2f}}},
    {Dir::Left, {{-0.2f, -0.2f}, {0.2f, 0.2f}}},
};
Way::OffsetTable Way::downway2{
    {Dir::Right, {{0.2f, 0.2f}, {-0.2f, -0.2f}}},
    {Dir::Left, {{0.2f, -0.2f}, {-0.2f, 0.2f}}},
};
Way::OffsetTable Way::leftway2{
    {Dir::Up, {{-0.2f, -0.2f}, {0.2f, 0.2f}}},
    {Dir::Down, {{0.2f, -0.2f}, {-0.2f, 0.2f}}},
};
Way::OffsetTable Way::rightway2{
    {Dir::Up, {{-0.2f, 0.2f}, {0.2f, -0.2f}}},
    {Dir::Down, {{0.2f, 0.2f}, {-0.2f, -0.2f}}},
};

Way::Way() { Init(); }

void Way::Init() {
  turnWay3.Set(Dir::Up, upway3);
  turnWay3.Set(Dir::Down, downway3);
  turnWay3.Set(Dir::Left, leftway3);
  turnWay3.Set(Dir::Right, rightway3);
  turnWay2.Set(Dir::Up, upway2);
  turnWay2.Set(Dir::Down, downway2);
  turnWay2.Set(Dir::Left, leftway2);
  turnWay2.Set(Dir::Right, rightway2);
}

void Way::ResetPath(const core::List<GridPos>& path) {
  Lines lines;
  const auto cellPoint = [&path](std::size_t i) {
    return Vector2(static_cast<float>(path[i].x), static_cast<float>(path[i].y));
  };
  // A start, end or straight point; only start and end points go into the corner lists.
  const auto addStraight = [&](std::size_t i, Dir dir, bool corner, const Site& site) {
    const Line& offsets2 = Offsets<2>(&startWay2, dir, site);
    const Line& offsets3 = Offsets<3>(&startWay3, dir, site);
    const Vector2 p = cellPoint(i);
    lines.allWay1.push_back(p);
    if (corner) lines.way1.push_back(p);
    AddLanes<2>(lines.allWay2, corner ? &lines.way2 : nullptr, p, offsets2);
    AddLanes<3>(lines.allWay3, corner ? &lines.way3 : nullptr, p, offsets3);
  };
  const auto addCorner = [&](std::size_t i, Dir from, Dir to) {
    // For a turn from Right to Up at cell (1, 0), rightway2 gives the lane points (0.8, 0.2) and
    // (1.2, -0.2): lane 0 cuts the inside of the turn, lane 1 takes the outside.
    const Site site{path, i, from};
    const Line& offsets2 = Offsets<2>(turnWay2.Find(from), to, site);
    const Line& offsets3 = Offsets<3>(turnWay3.Find(from), to, site);
    const Vector2 p = cellPoint(i);
    lines.way1.push_back(p);
    lines.allWay1.push_back(p);
    AddLanes<2>(lines.allWay2, &lines.way2, p, offsets2);
    AddLanes<3>(lines.allWay3, &lines.way3, p, offsets3);
  };

  const std::size_t count = path.Count();
  // A lone cell has no travel direction, so Down is used. It reaches the AllWay lines but leaves
  // the corner lists empty; an empty path leaves all lines empty.
  if (count == 1) addStraight(0, Dir::Down, false, Site{path, 0});
  Dir last = Dir::Invalid;
  // Written as i + 1 < count because count - 1 would wrap around for an empty path.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const Dir dir = BattleFunc::GetDir(path[i], path[i + 1]);
    // The start must be tested first: `last` is still Invalid there, and treating the cell as a
    // turn would find no table and throw.
    if (i == 0) {
      addStraight(0, dir, true, Site{path, 0});
    } else if (dir == last) {
      addStraight(i, dir, false, Site{path, i});
    } else {
      addCorner(i, last, dir);
    }
    last = dir;
    // The last step also adds the end cell, which has no outgoing step and so uses the incoming
    // direction. With three cells, i = 0 adds cell 0 and i = 1 adds cells 1 and 2.
    if (i + 2 == count) addStraight(i + 1, dir, true, Site{path, i});
  }

  Refill(Way1, lines.way1);
  Refill(Way2, lines.way2);
  Refill(Way3, lines.way3);
  Refill(AllWay1, lines.allWay1);
  Refill(AllWay2, lines.allWay2);
  Refill(AllWay3, lines.allWay3);
}
