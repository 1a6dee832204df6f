// The engine's render-layer numbers of the layers "Battle" (every unit's scene object and its
// children) and "UI" (icons flying over the interface), looked up once.
#pragma once

struct BattleLayer {
  static const int battle;
  static const int ui;
};
