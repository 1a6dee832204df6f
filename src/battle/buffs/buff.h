// A timed effect on a unit (the carrier) put there by a unit (the source, maybe the carrier
// itself), made from a shared description and its table row. Each attribute entry of the
// description becomes an action (the kinds of buff_kinds.h) that changes the carrier when the
// buff starts, stacks, unstacks and ends. The time limit is a timer of the battle's wheel.
//
// A buff ends once (Destroy: by its timer, a Replace addition, RemoveBuff or a caller) and stays
// dead; its manager drops it at its next Update. The stack count moves between 0 and the row's
// MaxOverlayCount; 0 does not end the buff. A buff whose carrier has died runs no end actions.
#pragma once

#include <cstdint>
#include <memory>

#include "core/list.h"

class Battle;
class BuffAction;
struct BuffArgs;
struct BuffDefine;
class TimerNode;
class Unit;

class Buff : public std::enable_shared_from_this<Buff> {
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  // Looks up the row, starts the timer when the duration is above 0 and makes and creates the
  // actions in entry order (see Create in buff.cpp). Throws std::invalid_argument without a
  // carrier or description, ConfigError when the row is not in the tables.
  static std::shared_ptr<Buff> Create(const std::shared_ptr<Unit>& unit, const std::shared_ptr<Unit>& source,
                                      std::shared_ptr<BuffArgs> buffArgs);
  Buff(Passkey, const std::shared_ptr<Unit>& unit_, const std::shared_ptr<Unit>& source_,
       std::shared_ptr<BuffArgs> buffArgs_);
  virtual ~Buff() = default;
  Buff(const Buff&) = delete;
  Buff& operator=(const Buff&) = delete;

  // The carrier owns the buff (through its manager): the buff refers to the units weakly.
  std::weak_ptr<Unit> unit;
  std::weak_ptr<Unit> source;
  std::shared_ptr<BuffArgs> buffArgs;
  std::shared_ptr<BuffDefine> buffDef;
  std::weak_ptr<Battle> battle;
  std::int32_t overlayCount = 1;
  // The pending end; none for a buff without time limit.
  std::shared_ptr<TimerNode> destroyTimer;
  core::List<std::shared_ptr<BuffAction>> buffActions;

  virtual bool IsDead() const { return isDead_; }
  virtual void SetIsDead(bool dead) { isDead_ = dead; }
  // Ends the buff: unless the carrier is dead or gone or the buff already ended, flags it dead
  // and ends every action in order. The timer is left to find the buff dead.
  virtual void Destroy();
  // Restarts the time limit, then adds one stack unless the row's maximum is reached.
  virtual void AddOverlay();
  // Restarts the time limit, then removes one stack unless there is none.
  virtual void DecOverlay();
  // Cancels the time limit and starts it again from the description's duration; nothing without
  // a time limit.
  virtual void ResetTime();
  // Moves the stack count to overlay clamped to [0, MaxOverlayCount] one AddOverlay or
  // DecOverlay at a time.
  void SetOverlay(std::int32_t overlay);

  // The carrier while it is alive, else null.
  std::shared_ptr<Unit> LiveCarrier() const;
  // The carrier's battle; throws BattleGoneError once it is gone.
  std::shared_ptr<Battle> Owner() const;

 private:
  void StartTimer(float seconds);
  void ForEachAction(void (BuffAction::*step)());

  bool isDead_ = false;
};
