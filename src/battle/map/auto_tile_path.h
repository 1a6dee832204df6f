// AutoTilePath: draws monster paths as road tiles. Every path cell between its first and last
// gets the tile of the sides through which paths enter and leave it (cells shared by several
// paths collect the sides of all of them), as a pooled object "road_<style>_<variant>" under
// a root node; the tiles can pulse in opacity (blinking) to draw attention while paths are
// being edited. Lives with its map, or on its own for showing another player's paths.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/base/grid_pos.h"
#include "core/dictionary.h"
#include "core/list.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

class AutoTilePath {
 public:
  // The sides of a cell through which paths pass.
  enum class Dir : std::int32_t {
    Up = 1,
    Down = 2,
    Left = 4,
    Right = 8,
    UpDown = 3,
    LeftUp = 5,
    LeftDown = 6,
    LeftUpDown = 7,
    UpRight = 9,
    RightDown = 10,
    UpRightDown = 11,
    LeftRight = 12,
    LeftUpRight = 13,
    LeftRightDown = 14,
    LeftUpRightDown = 15,
  };

  class Tile {
   public:
    Dir value{};
    core::List<std::string> objs;  // the variant numbers of this side mask
    engine::Ref<engine::SceneObject> go;
  };

  float blinkValue = 0;
  // Side mask -> its tile variants.
  core::Dictionary<Dir, std::shared_ptr<Tile>> tileSets;
  // Cell -> its side mask and shown object, in order of first visit.
  core::Dictionary<GridPos, std::shared_ptr<Tile>> pathViews;

  AutoTilePath();
  ~AutoTilePath();
  AutoTilePath(const AutoTilePath&) = delete;
  AutoTilePath& operator=(const AutoTilePath&) = delete;

  // Returns the shown tiles to their pools (fully opaque again) and draws the given paths under
  // root in the given map style. A cell whose sides have no tile, or whose tile has no pooled
  // object, is left without one.
  void GenPathView(const std::vector<core::List<GridPos>>& paths, engine::SceneObject* root, std::int32_t style);
  // Starts (once) or stops the blinking; stopping leaves every tile fully opaque.
  void SetPathBlink(bool blink);
  bool IsBlinking() const { return blinkRoutine_.IsRunning(); }

  // The side of `to` on which `from` lies.
  static Dir GetDir(GridPos from, GridPos to);

 private:
  engine::Routine Blink();
  void SetAlpha(float alpha);

  engine::RoutineHandle blinkRoutine_;
};
