// What one attribute entry of a buff does to the carrier when the buff starts (Create), gains or
// loses a stack (AddOverlay, DecOverlay) and ends (Destroy). The base action only calls the
// callback set for the moment, if any: the plain kinds and scripts give it their work that way;
// SpeedBuff, PoisonBuff and YinJiBuff derive from it.
#pragma once

#include <functional>
#include <memory>

class Buff;
struct BuffAttr;
class Unit;

class BuffAction {
 public:
  // unit is the buff's carrier.
  BuffAction(const std::shared_ptr<Buff>& buff_, std::shared_ptr<BuffAttr> buffAttr_);
  virtual ~BuffAction() = default;
  BuffAction(const BuffAction&) = delete;
  BuffAction& operator=(const BuffAction&) = delete;

  // The buff owns its actions, so they refer back to it and to the units weakly.
  std::weak_ptr<Buff> buff;
  std::shared_ptr<BuffAttr> buffAttr;
  std::weak_ptr<Unit> unit;
  std::function<void()> OnCreate;
  std::function<void()> OnDestroy;
  std::function<void()> OnAddOverlay;
  std::function<void()> OnDecOverlay;

  virtual void Create();
  virtual void Destroy();
  virtual void AddOverlay();
  virtual void DecOverlay();
};
