// Monster path search: a best-first search of the A* family on the 4-connected grid, with a
// penalty for turning so that paths prefer long straight runs.
//
// A cell is walkable when it is a cell of the map, no tower stands on it and its brush is Empty,
// DefaultPath or End. Stepping costs 10 straight on (and from the start) and 15 after a turn;
// the estimate is 10 times the grid distance to the end. The rules that decide between equally
// good routes are part of what players see, so they are kept exactly:
// - the node with the smallest f is expanded next; among equal f, the one discovered first;
// - neighbours are discovered in the order -x, +x, -y, +y;
// - the first node to reach a cell fixes its cost and predecessor: a cheaper route found later
//   to a cell already waiting is ignored, so the path found is not always the cheapest one.
// Every step changes the estimate by exactly 10 and costs at least 10, so a node's f is never
// below that of the node it was reached from: nodes leave the open list in rising f, and every
// waiting node has an f within 25 of the one being expanded. The open list is therefore a ring of
// first-in-first-out buckets by f (f is always a multiple of 5), which hands out the smallest f
// first and, among equal f, the node discovered first: the same choice as scanning the list in
// discovery order. Cells are looked up in flat arrays over the map's rectangle; cells that
// scripts add outside it are looked up by hash.
//
// Holds no result between calls; one instance may serve any number of searches and keeps its
// work buffers for the next one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "battle/base/grid_pos.h"
#include "battle/map/map_data.h"
#include "core/dictionary.h"
#include "core/list.h"

class PathFind {
 public:
  // One search node as the search describes it; exposed for scripts.
  class Point {
   public:
    Point(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    std::int32_t x;
    std::int32_t y;
    std::int32_t g = 2147483647;
    std::int32_t h = -1;
    std::int32_t f = -1;
    std::shared_ptr<Point> parent;

    // Same cell; false for null.
    bool Equals(const std::shared_ptr<Point>& other) const { return other && other->x == x && other->y == y; }
    // "x:{0} y:{1} g:{2} h:{3} f:{4}".
    std::string ToString() const;
  };

  using TowerData = core::Dictionary<GridPos, bool>;
  using PathDictionary = core::Dictionary<GridPos, core::List<GridPos>>;

  // A path for every start of mapData.starts, in order, under its start; nullopt as soon as one
  // start has none. Only the keys of towerData are read.
  std::optional<PathDictionary> Find(const MapData& mapData, const TowerData& towerData);
  // The cells from sp to mapData.end, both included; nullopt when the end cannot be reached.
  std::optional<core::List<GridPos>> Find(const MapData& mapData, const TowerData& towerData, GridPos sp);

 private:
  struct Node {
    GridPos cell;
    std::int64_t g;
    std::int64_t f;
    std::int32_t parent;  // node index, -1 for the start
    std::int8_t dir;      // neighbour order of the step that reached it, -1 for the start
  };

  void MarkWalkable(const MapData& mapData, const TowerData& towerData);
  std::optional<core::List<GridPos>> Search(GridPos start, GridPos end);
  bool InBox(GridPos cell) const;
  std::size_t BoxIndex(GridPos cell) const;
  // Marks a walkable cell found; false when it is not walkable or was found before.
  bool Discover(GridPos cell);
  void Push(std::int32_t node, std::int64_t f);

  // Cells of the map's rectangle: blocked, walkable, or walkable and already found.
  enum : std::uint8_t { kBlocked = 0, kWalkable = 1, kFound = 2 };
  static constexpr std::size_t kBuckets = 8;  // more than the 6 values of f that can wait

  std::int32_t w_ = 0;
  std::int32_t h_ = 0;
  std::vector<std::uint8_t> walkable_;           // per cell of the rectangle, this search's towers
  std::unordered_set<GridPos> walkableOutside_;  // map cells outside the rectangle
  std::vector<std::uint8_t> cells_;              // walkable_ as the current search goes
  std::unordered_set<GridPos> foundOutside_;
  std::vector<Node> nodes_;  // in discovery order
  struct Bucket {
    std::vector<std::int32_t> nodes;
    std::size_t next = 0;
  };
  std::array<Bucket, kBuckets> open_;
  std::size_t waiting_ = 0;
};
