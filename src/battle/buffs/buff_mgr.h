// The buffs of one unit. Adding a buff follows the row's stacking group: a buff of the same
// BuffType and AddRule already on the unit refuses, absorbs or is replaced by the addition (see
// AddBuff). The manager keeps the unit's tints and attached effect models in step with its
// buffs: after every new buff and every Update that dropped one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/buffs/effect_info.h"
#include "core/list.h"

class Battle;
class Buff;
struct BuffArgs;
class Unit;

class BuffMgr {
 public:
  explicit BuffMgr(const std::shared_ptr<Unit>& unit_);

  // The unit owns its manager: the manager refers to it and its battle weakly.
  std::weak_ptr<Battle> battle;
  std::weak_ptr<Unit> unit;
  // In order of addition; dead ones stay until the next Update.
  core::List<std::shared_ptr<Buff>> buffs;
  // The effects last put on the view; none before the first refresh.
  std::optional<core::List<EffectInfo>> effectList;

  // The first live buff of the new row's group decides by the row's AddRule: Replace refuses
  // (none) when that buff's Priority is higher, else ends it and adds the new buff; Overlay
  // stacks it, ResetTime restarts its time, and either returns it. Without such a buff the new
  // one is added. None also for a dead or gone owner, a missing description or a row the tables
  // lack (logged by the lookup).
  std::shared_ptr<Buff> AddBuff(const std::shared_ptr<Unit>& source, const std::shared_ptr<BuffArgs>& buffArgs);
  // Makes a buff on the owner, appends it and refreshes the effects. Throws like Buff::Create
  // (std::invalid_argument once the owner is gone).
  std::shared_ptr<Buff> AddNewBuff(const std::shared_ptr<Unit>& source, const std::shared_ptr<BuffArgs>& buffArgs);
  // The first buff, dead or alive, whose row has that id, or none.
  std::shared_ptr<Buff> GetBuff(std::int32_t buffId) const;
  // Ends every buff with that row id; they leave the list at the next Update.
  void RemoveBuff(std::int32_t buffId);
  // Drops the dead buffs and, if any went, refreshes the effects.
  void Update();
  void RefreshEffect();
  // When the owner leaves the battle: takes every effect off the view (effectList stays) and
  // hides the marks of the mark buff, if the owner carries it.
  void ClearBuffEffect();

 private:
  std::shared_ptr<Unit> Owner() const;

  // Storage of the last collection, kept for the next refresh.
  std::vector<EffectInfo> collected_;
};
