// Fixed battle constants shared by the loop, the timers and the speed maths.
#pragma once

struct BattleDefine {
  // Length of one battle step in seconds (single precision, bit pattern 0x3DCCCCCD). One step is
  // one tick of every BattleTimer; speeds per second become distances per step through it.
  static constexpr float FrameLen = 0.1f;
};
