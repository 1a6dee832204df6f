// The scripts' side of a normal battle: the table that holds the gold and kill functions. The
// agent sees it through this interface, so the simulation library needs no script headers; the
// script exposure implements it over a script table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class BattleScriptTable {
 public:
  virtual ~BattleScriptTable() = default;

  // The function stored under name, called with the gold as decimal text; empty when the table
  // has none.
  virtual std::function<void(const std::string&)> TextFunction(const std::string& name) const = 0;
  // The same, called with a 32-bit integer.
  virtual std::function<void(std::int32_t)> IntFunction(const std::string& name) const = 0;
  // The same, called without arguments.
  virtual std::function<void()> PlainFunction(const std::string& name) const = 0;
  // Lets go of the table; the functions taken from it keep working until they are cleared.
  virtual void Dispose() = 0;
};
