// A table file whose content the registry cannot accept: a key given twice, an enemy group's
// wave slot out of range, a troop text that is not a list of integers. The load fails with it
// and no registry is published.
#pragma once

#include <stdexcept>

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
