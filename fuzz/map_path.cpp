// A level's map built from its brush list and sizes, then searched for paths. Input bytes: width,
// height (signed), the start's x and y, the end's x and y (signed), a flag byte, then one byte per
// brush (low bits pick Empty, Obstacle, DefaultPath, Start, End or a raw value; the top bit puts
// a tower on the cell). With flag bit 0 the end comes from the input instead of the brushes;
// with flag bit 1 one brush is dropped so that the list and the sizes disagree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "battle/map/map_data.h"
#include "battle/map/path_find.h"

namespace {

constexpr std::size_t kHead = 7;

std::int32_t Signed(std::uint8_t byte) { return static_cast<std::int8_t>(byte); }

std::int32_t BrushOf(std::uint8_t byte) {
  constexpr std::int32_t kBrushes[] = {0, 1, 3, 8, 9, 0, 3, 1};
  const std::uint8_t low = byte & 0x7f;
  return low < 0x70 ? kBrushes[low % 8] : low;
}

bool Walkable(const MapData& map, const PathFind::TowerData& towers, GridPos cell) {
  const MapGrid* grid = map.mapGrids.Find(cell);
  if (!grid || towers.ContainsKey(cell)) return false;
  return grid->brush == Brush::Empty || grid->brush == Brush::DefaultPath || grid->brush == Brush::End;
}

// A path runs from start to the map's end in 4-connected steps over walkable cells.
void CheckPath(const MapData& map, const PathFind::TowerData& towers, GridPos start, const core::List<GridPos>& path) {
  if (path.Count() == 0 || path[0] != start || path[path.Count() - 1] != map.end) std::abort();
  for (std::size_t i = 1; i < path.Count(); ++i) {
    const std::int64_t dx = std::int64_t{path[i].x} - path[i - 1].x;
    const std::int64_t dy = std::int64_t{path[i].y} - path[i - 1].y;
    if (std::llabs(dx) + std::llabs(dy) != 1) std::abort();
    if (!Walkable(map, towers, path[i])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHead) return 0;
  const std::int32_t width = Signed(data[0]);
  const std::int32_t height = Signed(data[1]);
  const GridPos start{Signed(data[2]), -Signed(data[3])};
  const GridPos end{Signed(data[4]), -Signed(data[5])};
  const std::uint8_t flags = data[6];

  core::List<std::int32_t> brushes;
  PathFind::TowerData towers;
  std::size_t count = size - kHead;
  if ((flags & 2) && count > 0) --count;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t byte = data[kHead + i];
    brushes.Add(BrushOf(byte));
    if ((byte & 0x80) && width > 0) {
      const auto index = static_cast<std::int32_t>(i);
      towers.Set(GridPos{index % width, -(index / width)}, true);
    }
  }

  MapData map(brushes, width, height);
  const bool built = width >= 0 && height >= 0 && std::int64_t{width} * height == static_cast<std::int64_t>(count);
  if (built != (map.w == width && map.h == height && map.mapGrids.Count() == count)) std::abort();
  if (!built && (map.w != 0 || map.h != 0 || map.mapGrids.Count() != 0 || map.starts.Count() != 0)) std::abort();
  if (flags & 1) map.end = end;

  PathFind search;
  if (const auto path = search.Find(map, towers, start)) CheckPath(map, towers, start, *path);
  if (const auto paths = search.Find(map, towers)) {
    if (paths->Count() != map.starts.Count()) std::abort();
    for (const GridPos s : map.starts) {
      const core::List<GridPos>* path = paths->Find(s);
      if (!path) std::abort();
      CheckPath(map, towers, s, *path);
    }
  }
  return 0;
}
