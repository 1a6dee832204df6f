// Something the battle drops from its lists once it is flagged dead.
#pragma once

class IDeadable {
 public:
  virtual ~IDeadable() = default;
  virtual bool IsDead() const = 0;
  virtual void SetIsDead(bool dead) = 0;
};
