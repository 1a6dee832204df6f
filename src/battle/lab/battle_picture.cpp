/*
 * Paints a battle in layers on one canvas: map cells, paths, units, then the caption, each later
 * layer covering the earlier ones where they meet. One BoardLayout, made from the map and the cell
 * size, places them all, so the layers line up. Unit sizes are fractions of a cell and scale with
 * it, with small minimums for life bars and projectiles. The battle is only read.
 */
#include "battle/lab/battle_picture.h"

#include <algorithm>

#include "battle/battle.h"
#include "battle/lab/board_colours.h"
#include "battle/lab/map_picture.h"
#include "battle/projectiles/bullet.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"

namespace {

// A square of a fraction of the cell, centred on the point.
void Square(picture::Canvas& canvas, picture::Point centre, double side, picture::Rgba colour) {
  canvas.FillRect(centre.x - side / 2, centre.y - side / 2, side, side, colour);
}

// Seen from above, the world's z runs along the rows and its height y is dropped.
picture::Point At(const BoardLayout& layout, engine::Vector3 pos) { return layout.WorldPoint(pos.x, pos.z); }

}  // namespace

double LifeFraction(const core::BigInteger& life, const core::BigInteger& maxLife) {
  // These two tests leave a life strictly between 0 and the maximum, so the division below has a
  // positive divisor and gives 0 to 999.
  if (maxLife <= core::BigInteger(0) || life <= core::BigInteger(0)) return 0;
  if (life >= maxLife) return 1;
  // Thousandths, in whole numbers, so neither value is ever converted on its own.
  const core::BigInteger thousandths = life * core::BigInteger(1000) / maxLife;
  // A life of 1 out of 3 gives 333 and so 0.333; 1 out of 5000 rounds down to 0.
  return thousandths.ToDouble() / 1000.0;
}

void DrawUnits(const Battle& battle, const BoardLayout& layout, picture::Canvas& canvas) {
  const double cell = layout.cellSize;
  for (const auto& unit : battle.towers) {
    const auto tower = std::dynamic_pointer_cast<Tower>(unit);
    if (!tower || tower->IsDead()) continue;
    // Towers are placed by their grid cell, while gods, monsters and projectiles go by world
    // position and may stand between cells.
    const picture::Point centre = layout.CellCentre(tower->gridPos);
    Square(canvas, centre, cell * 0.7, board_colours::OfTower(tower->towerKind));
    // A smaller square on top marks a tower that is not working and leaves its kind's colour
    // visible around it.
    if (!tower->working) Square(canvas, centre, cell * 0.3, board_colours::kSleeping);
  }
  for (const auto& god : battle.gods) {
    if (!god || god->IsDead()) continue;
    const picture::Point c = At(layout, god->pos);
    // The first corner is repeated at the end to close the diamond.
    canvas.Polyline({{c.x, c.y - cell * 0.35}, {c.x + cell * 0.35, c.y}, {c.x, c.y + cell * 0.35}, {c.x - cell * 0.35, c.y}, {c.x, c.y - cell * 0.35}},
                    cell * 0.12, board_colours::kGod);
  }
  for (const auto& unit : battle.monsters) {
    const auto monster = std::dynamic_pointer_cast<Monster>(unit);
    if (!monster || monster->IsDead()) continue;
    const picture::Point c = At(layout, monster->pos);
    canvas.FillCircle(c, cell * 0.25, board_colours::kMonster);
    const double barWidth = cell * 0.6;
    // With 32-pixel cells the bar starts 14.4 pixels above the centre, clear of the dot, whose
    // radius is 8.
    const double top = c.y - cell * 0.45;
    canvas.FillRect(c.x - barWidth / 2, top, barWidth, std::max(2.0, cell * 0.08), board_colours::kLifeLost);
    // Painted over the full-width bar from the same left edge, so what still shows of the first
    // colour is the life lost.
    canvas.FillRect(c.x - barWidth / 2, top, barWidth * LifeFraction(monster->life, monster->maxLife), std::max(2.0, cell * 0.08),
                    board_colours::kLifeLeft);
  }
  if (battle.bulletMgr) {
    for (const auto& bullet : battle.bulletMgr->bullets) {
      if (!bullet || bullet->IsDead()) continue;
      canvas.FillCircle(At(layout, bullet->pos), std::max(1.5, cell * 0.08), board_colours::kProjectile);
    }
  }
}

std::unique_ptr<picture::Canvas> DrawBattlePicture(const Battle& battle, const std::string& caption, int cellSize) {
  // The battle must already have its map; it is dereferenced unchecked.
  const Map& map = *battle.map;
  const BoardLayout layout = LayoutOf(map, cellSize);
  auto canvas = std::make_unique<picture::Canvas>(layout.Width(), layout.Height());
  DrawMapCells(map, layout, *canvas);
  DrawPaths(map, layout, *canvas);
  DrawUnits(battle, layout, *canvas);
  DrawCaption(caption, layout, *canvas);
  return canvas;
}
