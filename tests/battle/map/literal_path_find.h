// The grid path search written the plain way: ordered open and closed lists with linear
// membership tests and a linear minimum search over PathFind::Point nodes. Tests compare the
// real search with it on many maps; the benchmark measures both.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "battle/base/battle_func.h"
#include "battle/map/map_data.h"
#include "battle/map/path_find.h"

namespace literal {

using Point = PathFind::Point;
using PointPtr = std::shared_ptr<Point>;

// A cell outside the grid or under a tower is refused, as is any brush not listed. The end must be
// listed, or the search could not step onto it.
inline bool Walkable(const MapData& map, const PathFind::TowerData& towers, GridPos cell) {
  const MapGrid* grid = map.mapGrids.Find(cell);
  if (grid == nullptr || towers.ContainsKey(cell)) return false;
  return grid->brush == Brush::Empty || grid->brush == Brush::DefaultPath || grid->brush == Brush::End;
}

// Compares coordinates, not pointers, because a new node is made for each neighbour looked at.
inline bool Holds(const std::vector<PointPtr>& list, const Point& point) {
  for (const auto& p : list) {
    if (p->x == point.x && p->y == point.y) return true;
  }
  return false;
}

// Returns the cells from start to end, both included, or nothing once no open cell is left. The
// start itself is not tested for being walkable.
inline std::optional<std::vector<GridPos>> Find(const MapData& map, const PathFind::TowerData& towers, GridPos s) {
  const GridPos e = map.end;
  std::vector<PointPtr> open{std::make_shared<Point>(s.x, s.y)};
  open[0]->g = 0;
  std::vector<PointPtr> closed;
  while (!open.empty()) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < open.size(); ++i) {
      // The strict comparison lets the earliest opened cell win a tie, so the order of neighbours
      // below affects which path is found.
      if (open[i]->f < open[best]->f) best = i;
    }
    PointPtr current = open[best];
    if (current->x == e.x && current->y == e.y) {
      std::vector<GridPos> path;
      // Parents lead back from the end, so each cell goes in at the front.
      for (Point* p = current.get(); p != nullptr; p = p->parent.get()) path.insert(path.begin(), GridPos{p->x, p->y});
      return path;
    }
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
    closed.push_back(current);
    const GridPos here{current->x, current->y};
    for (const GridPos cell : {GridPos{here.x - 1, here.y}, GridPos{here.x + 1, here.y}, GridPos{here.x, here.y - 1},
                               GridPos{here.x, here.y + 1}}) {
      auto point = std::make_shared<Point>(cell.x, cell.y);
      if (!Walkable(map, towers, cell) || Holds(closed, *point)) continue;
      if (!Holds(open, *point)) open.push_back(point);
      // A straight step costs 10 and a turn 15: two cells right cost 20, one right and one down
      // 25. The start has no parent, so its first step costs 10 in any direction.
      int cost = 10;
      if (current->parent) {
        const GridPos from{current->parent->x, current->parent->y};
        cost = BattleFunc::GetDir(from, here) == BattleFunc::GetDir(here, cell) ? 10 : 15;
      }
      point->parent = current;
      point->g = current->g + cost;
      point->h = 10 * (std::abs(e.x - cell.x) + std::abs(e.y - cell.y));
      point->f = point->g + point->h;
    }
  }
  return std::nullopt;
}

}  // namespace literal
