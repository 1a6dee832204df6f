/*
 * Makes the map types callable from Lua by registering their constructors, fields and methods
 * under script names. One entry function runs four groups in turn: the grid, the path search, the
 * lanes and tiles, and the monster path. Together they let a script build or edit a MapData,
 * search it with PathFind and hand the resulting cells to MapPath. Overloaded C++ methods are
 * wrapped in lambdas, because a plain member pointer to them would be ambiguous.
 */
#include "battle/map/bindings.h"

#include <cstdint>
#include <memory>

#include "battle/base/battle_member.h"
#include "battle/map/brush.h"
#include "battle/map/lane_bindings.h"
#include "battle/map/map_data.h"
#include "battle/map/map_grid.h"
#include "battle/map/map_path.h"
#include "battle/map/path_find.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

namespace {

using engine::Vector2;
using engine::Vector3;

void RegisterGrid(lua::Registry& registry) {
  // These are the named values only. MapData casts its numbers to Brush unchecked, so a cell read
  // by a script can hold a value without a name here.
  registry.Enum<Brush>("Brush")
      .Value("Empty", Brush::Empty)
      .Value("Obstacle", Brush::Obstacle)
      .Value("DefaultPath", Brush::DefaultPath)
      .Value("Start", Brush::Start)
      .Value("End", Brush::End);
  // MapGrid is an aggregate with no two-argument constructor of its own, so a lambda builds it
  // from the cell and the brush.
  registry.Value<MapGrid>("MapGrid")
      .Constructor<>()
      .Constructor([](GridPos cell, Brush brush) { return MapGrid{cell, brush}; })
      .Field("vector2Int", &MapGrid::vector2Int)
      .Field("brush", &MapGrid::brush);
  // The sized constructor reports no error: 5 values for a 3 by 2 grid give an object with w and h
  // 0. Edits to mapGrids count from the next search, since each Find reads the cells afresh.
  registry.Class<MapData>("MapData")
      .Constructor<>()
      .Constructor<const core::List<std::int32_t>&, std::int32_t, std::int32_t>()
      .Field("w", &MapData::w)
      .Field("h", &MapData::h)
      .Field("starts", &MapData::starts)
      .Field("end", &MapData::end)
      .Field("mapGrids", &MapData::mapGrids);
}

void RegisterSearch(lua::Registry& registry) {
  using Point = PathFind::Point;
  registry.Class<Point>("PathFind.Point")
      .Constructor<std::int32_t, std::int32_t>()
      .Field("x", &Point::x)
      .Field("y", &Point::y)
      .Field("g", &Point::g)
      .Field("h", &Point::h)
      .Field("f", &Point::f)
      .Field("parent", &Point::parent)
      .Method("Equals", &Point::Equals)
      .Method("ToString", &Point::ToString);
  // Without a start cell, Find searches from every start and gives no result if one of them is cut
  // off; with a start cell it returns that path alone. The search takes a MapData reference while
  // scripts hold a shared pointer, hence the RequireMember step before each call.
  registry.Class<PathFind>("PathFind")
      .Constructor<>()
      .Method("Find", [](PathFind& search, const std::shared_ptr<MapData>& mapData,
                         const PathFind::TowerData& towerData) { return search.Find(RequireMember(mapData, "PathFind.Find mapData"), towerData); })
      .Method("Find", [](PathFind& search, const std::shared_ptr<MapData>& mapData,
                         const PathFind::TowerData& towerData,
                         GridPos sp) { return search.Find(RequireMember(mapData, "PathFind.Find mapData"), towerData, sp); });
}

void RegisterPath(lua::Registry& registry) {
  // SetPath is the call that keeps way, path and pathIndexMap in step. The way object itself stays
  // the same for the life of the path, so it is read-only here.
  registry.Class<MapPath>("MapPath")
      .Constructor<>()
      .ReadOnly("way", &MapPath::way)
      .Field("path", &MapPath::path)
      .Field("pathIndexMap", &MapPath::pathIndexMap)
      .Method("SetPath", &MapPath::SetPath)
      .Method("InPathIndex", [](const MapPath& p, Vector2 pos) { return p.InPathIndex(pos); })
      .Method("InPathIndex", [](const MapPath& p, Vector3 unitPos) { return p.InPathIndex(unitPos); })
      .Method("GetNearestPath", [](const MapPath& p, Vector2 pos) { return p.GetNearestPath(pos); })
      .Method("GetNearestPath", [](const MapPath& p, Vector3 unitPos) { return p.GetNearestPath(unitPos); })
      .Method("GetNextCorner", [](const MapPath& p, Vector3 unitPos) { return p.GetNextCorner(unitPos); })
      .Method("GetPrevCorner", [](const MapPath& p, Vector2 pos) { return p.GetPrevCorner(pos); })
      .Method("GetPrevCorner", [](const MapPath& p, Vector3 unitPos) { return p.GetPrevCorner(unitPos); })
      .Method("GetPrevCorner",
              [](const MapPath& p, Vector3 unitPos, const MapPath::Corners& wayPoint) {
                // The result is an index into the given corner list, not into way.Way1.
                return p.GetPrevCorner(unitPos, wayPoint);
              })
      .Method("IsOnCorner", [](const MapPath& p, Vector3 unitPos) { return p.IsOnCorner(unitPos); });
}

}  // namespace

void RegisterBattleMapBindings(lua::Registry& registry) {
  RegisterGrid(registry);
  RegisterSearch(registry);
  // This group registers Way, the type behind the way member of MapPath.
  RegisterBattleLaneBindings(registry);
  RegisterPath(registry);
}
