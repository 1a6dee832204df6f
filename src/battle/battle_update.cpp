/*
 * Turns uneven frame times into fixed battle steps and hands the remaining fraction to the view.
 */
#include "battle/battle_update.h"

#include <stdexcept>

#include "battle/base/battle_define.h"
#include "battle/battle.h"
#include "platform/engine/app.h"

void BattleUpdate::Init(std::shared_ptr<Battle> battle_) {
  battle = std::move(battle_);
  frameLen = BattleDefine::FrameLen;
}

void BattleUpdate::RunFrame(float frameTime) {
  if (!battle) return;
  // The negated test also refuses NaN.
  if (!(frameLen > 0)) throw std::logic_error("BattleUpdate.frameLen must be positive");
  accumilatedTime += frameTime;
  while (accumilatedTime > nextGameTime) {
    battle->Update();
    nextGameTime += frameLen;
  }
  // With frameLen 0.1 and 0.25 seconds accumulated from zero, three steps run, nextGameTime
  // becomes 0.3 and the view gets 0.5.
  battle->UpdateView(static_cast<float>((accumilatedTime + frameLen - nextGameTime) / frameLen));
}

void BattleUpdate::Update() { RunFrame(engine::App::DeltaTime()); }
