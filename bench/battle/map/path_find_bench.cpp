// Full re-path of every start: a 100 x 100 map with 30 % obstacles, 4 starts on the top row and
// the end on the bottom row, every start reachable. One iteration finds all four paths.
//
// - PathFind: the search as the battle runs it (one instance, buffers kept between calls);
// - PathFindFresh: a new instance per re-path, as a script calling Find would;
// - PlainLists: the same search with ordered lists and linear scans, as the rules describe it;
// - Bfs: the usual shortest-path search of a uniform grid, a breadth-first flood from each start
//   over a ready flat grid (no costs, no tie rules, no walkability pass); it has no estimate to
//   steer it, so it floods most of the map before it reaches the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "battle/map/map_data.h"
#include "battle/map/path_find.h"
#include "literal_path_find.h"

namespace {

constexpr std::int32_t kSize = 100;

MapData MakeMap() {
  for (std::uint32_t seed = 1;; ++seed) {
    std::mt19937 random(seed);
    std::vector<std::int32_t> cells(kSize * kSize);
    for (auto& cell : cells) cell = random() % 100 < 30 ? 1 : 0;
    for (int s = 0; s < 4; ++s) cells[static_cast<std::size_t>(10 + s * 25)] = 8;
    cells[static_cast<std::size_t>(kSize * (kSize - 1) + kSize / 2)] = 9;
    MapData map(core::List<std::int32_t>(cells), kSize, kSize);
    if (PathFind().Find(map, {}).has_value()) return map;
  }
}

const MapData& Map() {
  static const MapData map = MakeMap();
  return map;
}

void BM_PathFind(benchmark::State& state) {
  const MapData& map = Map();
  PathFind search;
  for (auto _ : state) benchmark::DoNotOptimize(search.Find(map, {}));
}
BENCHMARK(BM_PathFind)->Unit(benchmark::kMicrosecond);

void BM_PathFindFresh(benchmark::State& state) {
  const MapData& map = Map();
  for (auto _ : state) benchmark::DoNotOptimize(PathFind().Find(map, {}));
}
BENCHMARK(BM_PathFindFresh)->Unit(benchmark::kMicrosecond);

void BM_PlainLists(benchmark::State& state) {
  const MapData& map = Map();
  for (auto _ : state) {
    for (const GridPos& start : map.starts) benchmark::DoNotOptimize(literal::Find(map, {}, start));
  }
}
BENCHMARK(BM_PlainLists)->Unit(benchmark::kMicrosecond);

void BM_Bfs(benchmark::State& state) {
  const MapData& map = Map();
  std::vector<std::uint8_t> open(kSize * kSize);
  for (const auto& [cell, grid] : map.mapGrids) {
    open[static_cast<std::size_t>(-cell.y * kSize + cell.x)] = grid.brush == Brush::Empty || grid.brush == Brush::End;
  }
  const std::int32_t end = -map.end.y * kSize + map.end.x;
  std::vector<std::int32_t> from(open.size());
  std::vector<std::int32_t> queue;
  queue.reserve(open.size());
  for (auto _ : state) {
    for (const GridPos& start : map.starts) {
      std::fill(from.begin(), from.end(), -1);
      queue.clear();
      const std::int32_t s = -start.y * kSize + start.x;
      from[static_cast<std::size_t>(s)] = s;
      queue.push_back(s);
      for (std::size_t head = 0; head < queue.size() && from[static_cast<std::size_t>(end)] < 0; ++head) {
        const std::int32_t at = queue[head];
        const std::int32_t x = at % kSize;
        for (const std::int32_t next : {x > 0 ? at - 1 : -1, x + 1 < kSize ? at + 1 : -1, at + kSize, at - kSize}) {
          if (next < 0 || next >= kSize * kSize) continue;
          const auto n = static_cast<std::size_t>(next);
          if (!open[n] || from[n] >= 0) continue;
          from[n] = at;
          queue.push_back(next);
        }
      }
      std::vector<std::int32_t> path;
      for (std::int32_t at = end; at != s; at = from[static_cast<std::size_t>(at)]) path.push_back(at);
      benchmark::DoNotOptimize(path);
    }
  }
}
BENCHMARK(BM_Bfs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
