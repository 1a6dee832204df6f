// The colours of the lab's pictures, fixed so that a picture can be checked pixel by pixel.
#pragma once

#include <cstddef>

#include "battle/base/tower_kind.h"
#include "battle/map/brush.h"
#include "picture/canvas.h"

namespace board_colours {

inline constexpr picture::Rgba kCaption{30, 30, 40, 255};
inline constexpr picture::Rgba kCaptionText{240, 240, 240, 255};
// Alpha 40 of 255 makes the grid mostly transparent, unlike the opaque cell colours.
inline constexpr picture::Rgba kGridLine{0, 0, 0, 40};
inline constexpr picture::Rgba kEmpty{210, 230, 190, 255};
inline constexpr picture::Rgba kObstacle{110, 110, 110, 255};
inline constexpr picture::Rgba kDefaultPath{222, 196, 150, 255};
inline constexpr picture::Rgba kStart{70, 120, 220, 255};
inline constexpr picture::Rgba kEnd{210, 60, 60, 255};
// Stands for brush values that OfBrush has no case for.
inline constexpr picture::Rgba kOtherBrush{40, 40, 40, 255};

// There is no default case, so compilers that check switches over enums can warn when a new brush
// lacks a colour.
constexpr picture::Rgba OfBrush(Brush brush) {
  switch (brush) {
    case Brush::Empty: return kEmpty;
    case Brush::Obstacle: return kObstacle;
    case Brush::DefaultPath: return kDefaultPath;
    case Brush::Start: return kStart;
    case Brush::End: return kEnd;
  }
  return kOtherBrush;
}

// Searched monster paths, one colour per path in map order, repeating after four.
inline constexpr picture::Rgba kPaths[] = {{240, 150, 30, 255}, {150, 60, 200, 255}, {30, 170, 160, 255}, {230, 60, 150, 255}};

// Path 5 takes 5 % 4 = 1, the second colour, the same as path 1.
constexpr picture::Rgba OfPath(std::size_t index) { return kPaths[index % std::size(kPaths)]; }

// Units of a battle picture.
inline constexpr picture::Rgba kMelee{200, 40, 40, 255};
inline constexpr picture::Rgba kRange{40, 140, 60, 255};
inline constexpr picture::Rgba kMagic{120, 50, 200, 255};
// Drawn over the middle of a tower, so it has to stand out from the three tower colours.
inline constexpr picture::Rgba kSleeping{250, 250, 250, 255};
inline constexpr picture::Rgba kGod{230, 180, 20, 255};
inline constexpr picture::Rgba kMonster{20, 20, 20, 255};
inline constexpr picture::Rgba kLifeLeft{60, 200, 60, 255};
// The same value as kMelee, so a pixel of this colour alone does not tell a melee tower from lost
// life.
inline constexpr picture::Rgba kLifeLost{200, 40, 40, 255};
// Only 5 per channel away from kSleeping, so a pixel check needs exact values to tell them apart.
inline constexpr picture::Rgba kProjectile{255, 255, 255, 255};

constexpr picture::Rgba OfTower(TowerKind kind) {
  switch (kind) {
    case TowerKind::Melee: return kMelee;
    case TowerKind::Range: return kRange;
    case TowerKind::Magic: return kMagic;
  }
  // A kind without a case gets the Magic colour, not one of its own as unknown brushes do.
  return kMagic;
}

}  // namespace board_colours
