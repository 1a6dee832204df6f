// Something with life that damage takes away (monsters).
#pragma once

#include "core/big_integer.h"

class ILife {
 public:
  virtual ~ILife() = default;
  virtual core::BigInteger Life() const = 0;
  virtual void SetLife(core::BigInteger life) = 0;
  virtual core::BigInteger MaxLife() const = 0;
  virtual void SetMaxLife(core::BigInteger maxLife) = 0;
  // The only way life changes: a negative change is damage, shown and possibly fatal.
  virtual void ChangeLife(core::BigInteger life, bool crit) = 0;
};
