// The scene component that drives a battle: every rendered frame it runs as many fixed steps of
// frameLen as the frame time calls for (no cap: a long frame catches up), then shows the
// movables interpolated between the last two steps.
//
// The two times are held in double precision: in single precision they stop resolving a step
// after some hours of play.
#pragma once

#include <memory>

#include "platform/engine/component.h"

class Battle;

class BattleUpdate : public engine::Component {
  ENGINE_OBJECT_TYPE(BattleUpdate, engine::Component, "BattleUpdate")

 public:
  // Engine time seen so far, in seconds.
  double accumilatedTime = 0;
  // Engine time at which the next step is due.
  double nextGameTime = 0;
  // Copied from BattleDefine::FrameLen by Init.
  float frameLen = 0;
  std::shared_ptr<Battle> battle;

  // Drives this battle from now on; the times are kept (a later battle on the same agent
  // continues the same clock).
  void Init(std::shared_ptr<Battle> battle_);

  // One rendered frame of frameTime seconds (the engine's scaled frame time): while
  // accumilatedTime is strictly greater than nextGameTime, a step; then UpdateView with
  // (accumilatedTime + frameLen - nextGameTime) / frameLen. Does nothing before Init. Throws
  // std::logic_error when frameLen is not positive, which would never catch up.
  void RunFrame(float frameTime);

 protected:
  void Update() override;
};
