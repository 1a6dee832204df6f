#include "battle/map/path_find.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "core/format.h"

namespace {

constexpr std::int64_t kStraight = 10;
constexpr std::int64_t kTurn = 15;

// Neighbour order of the search: -x, +x, -y, +y.
constexpr std::array<GridPos, 4> kSteps = {GridPos{-1, 0}, GridPos{1, 0}, GridPos{0, -1}, GridPos{0, 1}};

bool BrushWalkable(Brush brush) {
  return brush == Brush::Empty || brush == Brush::DefaultPath || brush == Brush::End;
}

// The neighbour one step away; false at the edge of the integer range, where there is none.
bool Neighbour(GridPos cell, GridPos step, GridPos& next) {
  const std::int64_t x = static_cast<std::int64_t>(cell.x) + step.x;
  const std::int64_t y = static_cast<std::int64_t>(cell.y) + step.y;
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
  next = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
  return true;
}

std::int64_t Estimate(GridPos from, GridPos to) {
  return kStraight * (std::llabs(static_cast<std::int64_t>(to.x) - from.x) +
                      std::llabs(static_cast<std::int64_t>(to.y) - from.y));
}

}  // namespace

std::string PathFind::Point::ToString() const { return core::FormatArgs("x:{0} y:{1} g:{2} h:{3} f:{4}", x, y, g, h, f); }

std::optional<PathFind::PathDictionary> PathFind::Find(const MapData& mapData, const TowerData& towerData) {
  MarkWalkable(mapData, towerData);
  PathDictionary result;
  for (const GridPos& start : mapData.starts) {
    auto path = Search(start, mapData.end);
    if (!path) return std::nullopt;
    result.Set(start, std::move(*path));
  }
  return result;
}

std::optional<core::List<GridPos>> PathFind::Find(const MapData& mapData, const TowerData& towerData, GridPos sp) {
  MarkWalkable(mapData, towerData);
  return Search(sp, mapData.end);
}

bool PathFind::InBox(GridPos cell) const { return cell.x >= 0 && cell.x < w_ && cell.y <= 0 && cell.y > -h_; }

std::size_t PathFind::BoxIndex(GridPos cell) const {
  return static_cast<std::size_t>(-static_cast<std::int64_t>(cell.y)) * static_cast<std::size_t>(w_) +
         static_cast<std::size_t>(cell.x);
}

void PathFind::MarkWalkable(const MapData& mapData, const TowerData& towerData) {
  // The rectangle only bounds the flat arrays; mapGrids decides which cells exist, so cells
  // that scripts added, removed or changed are searched as they now stand.
  w_ = std::max(mapData.w, 0);
  h_ = std::max(mapData.h, 0);
  const std::size_t area = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
  walkable_.assign(area, 0);
  walkableOutside_.clear();
  for (const auto& [cell, grid] : mapData.mapGrids) {
    if (!BrushWalkable(grid.brush)) continue;
    if (InBox(cell)) {
      walkable_[BoxIndex(cell)] = 1;
    } else {
      walkableOutside_.insert(cell);
    }
  }
  for (const auto& [cell, occupied] : towerData) {
    if (InBox(cell)) {
      walkable_[BoxIndex(cell)] = 0;
    } else {
      walkableOutside_.erase(cell);
    }
  }
}

bool PathFind::Discover(GridPos cell) {
  if (InBox(cell)) {
    std::uint8_t& state = cells_[BoxIndex(cell)];
    if (state != kWalkable) return false;
    state = kFound;
    return true;
  }
  return walkableOutside_.count(cell) != 0 && foundOutside_.insert(cell).second;
}

void PathFind::Push(std::int32_t node, std::int64_t f) {
  open_[static_cast<std::size_t>(f / 5) % kBuckets].nodes.push_back(node);
  ++waiting_;
}

std::optional<core::List<GridPos>> PathFind::Search(GridPos start, GridPos end) {
  cells_ = walkable_;
  foundOutside_.clear();
  nodes_.clear();
  nodes_.reserve(cells_.size() + walkableOutside_.size() + 1);  // each cell is found once at most
  for (Bucket& bucket : open_) {
    bucket.nodes.clear();
    bucket.next = 0;
  }
  waiting_ = 0;

  // The start is expanded first (its f is -1) and is never found again.
  if (InBox(start)) {
    cells_[BoxIndex(start)] = kFound;
  } else {
    foundOutside_.insert(start);
  }
  nodes_.push_back({start, 0, -1, -1, -1});
  std::int32_t current = 0;
  std::int64_t f = -1;  // the f whose bucket is being emptied
  for (;;) {
    const Node node = nodes_[static_cast<std::size_t>(current)];
    if (node.cell == end) {
      std::vector<GridPos> cells;
      for (std::int32_t at = current; at >= 0; at = nodes_[static_cast<std::size_t>(at)].parent) {
        cells.push_back(nodes_[static_cast<std::size_t>(at)].cell);
      }
      std::reverse(cells.begin(), cells.end());
      return core::List<GridPos>(std::move(cells));
    }
    const auto reach = [&](GridPos next, std::int8_t k) {
      const std::int64_t g = node.g + (node.parent < 0 || node.dir == k ? kStraight : kTurn);
      const std::int64_t nextF = g + Estimate(next, end);
      nodes_.push_back({next, g, nextF, current, k});
      Push(static_cast<std::int32_t>(nodes_.size() - 1), nextF);
    };
    if (node.cell.x > 0 && node.cell.x < w_ - 1 && node.cell.y < 0 && node.cell.y > 1 - h_) {
      // Inside the rectangle's border: the four neighbours are rectangle cells.
      const std::size_t at = BoxIndex(node.cell);
      const std::size_t w = static_cast<std::size_t>(w_);
      const std::array<std::size_t, 4> around = {at - 1, at + 1, at + w, at - w};
      for (std::int8_t k = 0; k < 4; ++k) {
        std::uint8_t& state = cells_[around[static_cast<std::size_t>(k)]];
        if (state != kWalkable) continue;
        state = kFound;
        const GridPos step = kSteps[static_cast<std::size_t>(k)];
        reach({node.cell.x + step.x, node.cell.y + step.y}, k);
      }
    } else {
      for (std::int8_t k = 0; k < 4; ++k) {
        GridPos next;
        if (Neighbour(node.cell, kSteps[static_cast<std::size_t>(k)], next) && Discover(next)) reach(next, k);
      }
    }
    if (waiting_ == 0) return std::nullopt;
    if (f < 0) {
      // After the start: begin at the lowest f of its neighbours.
      f = nodes_[1].f;
      for (const Node& found : nodes_) f = found.f >= 0 ? std::min(f, found.f) : f;
    }
    // The next node: the oldest of the lowest non-empty bucket at or above f.
    for (;;) {
      Bucket& bucket = open_[static_cast<std::size_t>(f / 5) % kBuckets];
      if (bucket.next < bucket.nodes.size()) {
        current = bucket.nodes[bucket.next++];
        --waiting_;
        break;
      }
      bucket.nodes.clear();
      bucket.next = 0;
      f += 5;
    }
  }
}
