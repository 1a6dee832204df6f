/*
 * Gives Lua access to the lanes that monsters walk and to the road tiles drawn along a path. Most
 * members bind directly; the arrays of two or three lanes go through the Lanes template, which
 * turns them into vectors when read. The entry function registers Way first, then AutoTilePath
 * with its nested types.
 */
#include "battle/map/lane_bindings.h"

#include <array>
#include <cstdint>
#include <vector>

#include "battle/map/auto_tile_path.h"
#include "battle/map/way.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

namespace {

// The lane count is part of the member pointer's type, so a count that differs from the array's
// size does not compile. Each read builds a new vector in lane order; replacing an element of it
// leaves the array in Way as it was.
template <std::size_t lanes, std::array<Way::Line, lanes> Way::*field>
std::vector<Way::Line> Lanes(const Way& way) {
  const auto& lines = way.*field;
  return std::vector<Way::Line>(lines.begin(), lines.end());
}

void RegisterWay(lua::Registry& registry) {
  // The static getters read their value at each call, so nothing is captured at registration.
  // ResetPath rebuilds the lanes alone; MapPath::SetPath also renews the cells and their indices.
  registry.Class<Way>("Way")
      .Constructor<>()
      .StaticProperty("startWay3", [] { return Way::startWay3; })
      .StaticProperty("startWay2", [] { return Way::startWay2; })
      .StaticProperty("upway3", [] { return Way::upway3; })
      .StaticProperty("downway3", [] { return Way::downway3; })
      .StaticProperty("leftway3", [] { return Way::leftway3; })
      .StaticProperty("rightway3", [] { return Way::rightway3; })
      .StaticProperty("upway2", [] { return Way::upway2; })
      .StaticProperty("downway2", [] { return Way::downway2; })
      .StaticProperty("leftway2", [] { return Way::leftway2; })
      .StaticProperty("rightway2", [] { return Way::rightway2; })
      .ReadOnly("turnWay3", &Way::turnWay3)
      .ReadOnly("turnWay2", &Way::turnWay2)
      .ReadOnly("Way1", &Way::Way1)
      .Property("Way2", &Lanes<2, &Way::Way2>)
      .Property("Way3", &Lanes<3, &Way::Way3>)
      .ReadOnly("AllWay1", &Way::AllWay1)
      .Property("AllWay2", &Lanes<2, &Way::AllWay2>)
      .Property("AllWay3", &Lanes<3, &Way::AllWay3>)
      .Method("ResetPath", &Way::ResetPath);
}

void RegisterAutoTilePath(lua::Registry& registry) {
  using D = AutoTilePath::Dir;
  // The values are bit masks: UpRightDown is 1 + 8 + 2 = 11. The names cover 1 to 15; 0, the value
  // of a new Tile, has none.
  registry.Enum<D>("AutoTilePath.Dir")
      .Value("Up", D::Up)
      .Value("Down", D::Down)
      .Value("Left", D::Left)
      .Value("Right", D::Right)
      .Value("UpDown", D::UpDown)
      .Value("LeftUp", D::LeftUp)
      .Value("LeftDown", D::LeftDown)
      .Value("LeftUpDown", D::LeftUpDown)
      .Value("UpRight", D::UpRight)
      .Value("RightDown", D::RightDown)
      .Value("UpRightDown", D::UpRightDown)
      .Value("LeftRight", D::LeftRight)
      .Value("LeftUpRight", D::LeftUpRight)
      .Value("LeftRightDown", D::LeftRightDown)
      .Value("LeftUpRightDown", D::LeftUpRightDown);

  // A Tile plays two parts. In tileSets it carries a mask and its variant names, with no object;
  // in pathViews it carries the mask of a cell and the object shown there, with objs left empty.
  registry.Class<AutoTilePath::Tile>("AutoTilePath.Tile")
      .Constructor<>()
      .Field("value", &AutoTilePath::Tile::value)
      .Field("objs", &AutoTilePath::Tile::objs)
      .Field("go", &AutoTilePath::Tile::go);

  // IsBlinking is a method in C++ but reads as a property in Lua. Writing blinkValue during a
  // blink shifts its phase, and SetPathBlink sets it back to 0.
  registry.Class<AutoTilePath>("AutoTilePath")
      .Constructor<>()
      .Field("blinkValue", &AutoTilePath::blinkValue)
      .ReadOnly("tileSets", &AutoTilePath::tileSets)
      .ReadOnly("pathViews", &AutoTilePath::pathViews)
      .Property("IsBlinking", &AutoTilePath::IsBlinking)
      .Method("GenPathView", &AutoTilePath::GenPathView)
      .Method("SetPathBlink", &AutoTilePath::SetPathBlink)
      .Static("GetDir", &AutoTilePath::GetDir);
}

}  // namespace

void RegisterBattleLaneBindings(lua::Registry& registry) {
  RegisterWay(registry);
  RegisterAutoTilePath(registry);
}
