/*
 * Turns the cells of monster paths into road tiles and pulses their opacity on request. The
 * constructor fills a table from side mask to tile names; GenPathView merges the sides used by the
 * given paths into one mask per cell, then asks the pool for an object for each mask that has an
 * entry in the table. SetAlpha walks the cell map that GenPathView leaves behind, so a running
 * blink picks up redrawn tiles without a restart.
 */
#include "battle/map/auto_tile_path.h"

#include <cmath>
#include <string_view>

#include "app/routine_runner.h"
#include "battle/pool/ez_pool.h"
#include "platform/engine/app.h"
#include "platform/engine/random_source.h"
#include "platform/engine/sprite_renderer.h"

namespace {

struct Variants {
  AutoTilePath::Dir mask;
  std::vector<std::string_view> objs;
};

// Holds the masks with two or more sides. A single side has no entry, so a cell entered and left
// by the same side gets no tile. Only the two straight masks offer a choice of looks.
const std::vector<Variants>& TileVariants() {
  using D = AutoTilePath::Dir;
  static const std::vector<Variants> variants{
      {D::RightDown, {"1"}},
      {D::LeftRightDown, {"2"}},
      {D::LeftDown, {"3"}},
      {D::UpRightDown, {"4"}},
      {D::LeftUpRightDown, {"5"}},
      {D::LeftUpDown, {"6"}},
      {D::UpRight, {"7"}},
      {D::LeftUpRight, {"8"}},
      {D::LeftUp, {"9"}},
      {D::LeftRight, {"10", "11", "12", "13", "14", "15"}},
      {D::UpDown, {"16", "17", "18", "19", "20", "21"}},
  };
  return variants;
}

engine::SpriteRenderer* SpriteOf(const engine::Ref<engine::SceneObject>& go) {
  engine::SceneObject* object = go.Get();
  return object != nullptr ? object->FindComponentBelow<engine::SpriteRenderer>(true) : nullptr;
}

}  // namespace

AutoTilePath::AutoTilePath() {
  for (const auto& v : TileVariants()) {
    auto tile = std::make_shared<Tile>();
    tile->value = v.mask;
    for (std::string_view obj : v.objs) tile->objs.Add(std::string(obj));
    tileSets.Set(v.mask, tile);
  }
}

// Blink works on this object's members, so the routine must not outlive it.
AutoTilePath::~AutoTilePath() { blinkRoutine_.Stop(); }

AutoTilePath::Dir AutoTilePath::GetDir(GridPos from, GridPos to) {
  if (from.x == to.x) return from.y < to.y ? Dir::Down : Dir::Up;
  return from.x < to.x ? Dir::Left : Dir::Right;
}

void AutoTilePath::GenPathView(const std::vector<core::List<GridPos>>& paths, engine::SceneObject* root,
                               std::int32_t style) {
  // A tile faded by blinking goes back opaque, so that its next taker never shows it faded.
  SetAlpha(1);
  for (const auto& [cell, tile] : pathViews) {
    if (engine::SceneObject* go = tile->go.Get()) EzPool::Despawn(go);
  }
  pathViews.Clear();

  for (const auto& path : paths) {
    // Comparing i + 1 with the count, instead of i with the count minus one, keeps an empty list
    // from wrapping the unsigned count.
    for (std::size_t i = 1; i + 1 < path.Count(); ++i) {
      // For the cells (0,0), (1,0), (1,-1), the middle one has a neighbour on its Left (4) and one
      // Down (2), which gives mask 6, LeftDown, tile "3".
      const auto sides = static_cast<std::int32_t>(GetDir(path[i - 1], path[i])) |
                         static_cast<std::int32_t>(GetDir(path[i + 1], path[i]));
      std::shared_ptr<Tile> tile;
      if (!pathViews.TryGetValue(path[i], tile) || !tile) {
        tile = std::make_shared<Tile>();
        pathViews.Set(path[i], tile);
      }
      tile->value = static_cast<Dir>(static_cast<std::int32_t>(tile->value) | sides);
    }
  }

  const std::string prefix = "road_" + std::to_string(style) + "_";
  for (const auto& [cell, tile] : pathViews) {
    const std::shared_ptr<Tile>* variants = tileSets.Find(tile->value);
    if (variants == nullptr || !*variants || (*variants)->objs.Empty()) continue;
    const core::List<std::string>& objs = (*variants)->objs;
    // The pick indexes objs directly, so this relies on Range leaving out its upper bound.
    const int pick = engine::RandomSource::Shared().Range(0, static_cast<int>(objs.Count()));
    const engine::Vector3 position(static_cast<float>(cell.x), -4, static_cast<float>(cell.y));
    tile->go = EzPool::Spawn(prefix + objs[static_cast<std::size_t>(pick)], root, position);
  }
}

void AutoTilePath::SetPathBlink(bool blink) {
  // Asking again while blinking restarts the wave but keeps the running routine.
  blinkValue = 0;
  if (blink) {
    if (!blinkRoutine_.IsRunning()) {
      if (auto* runner = Halvern::RoutineRunner::Instance()) blinkRoutine_ = runner->StartRoutine(Blink());
    }
    return;
  }
  SetAlpha(1);
  blinkRoutine_.Stop();
}

engine::Routine AutoTilePath::Blink() {
  while (true) {
    co_await engine::WaitFrame();
    blinkValue += 5 * engine::App::DeltaTime();
    // The sine, from -1 to 1, becomes an opacity from 0.5 to 1. At 5 radians per second one pulse
    // takes about 1.26 seconds.
    SetAlpha((std::sin(blinkValue) + 3) / 4);
  }
}

void AutoTilePath::SetAlpha(float alpha) {
  for (const auto& [cell, tile] : pathViews) {
    if (engine::SpriteRenderer* sprite = SpriteOf(tile->go)) sprite->SetAlpha(alpha);
  }
}
