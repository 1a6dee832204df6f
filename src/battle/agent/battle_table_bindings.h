// The scripts' battle table seen through BattleScriptTable: its functions are taken as callable
// handles, which go inert (warning once) when the script VM is reset.
#pragma once

#include <string>

#include "battle/agent/battle_script_table.h"
#include "platform/lua/script_function.h"
#include "platform/lua/script_table.h"

class ScriptBattleTable : public BattleScriptTable {
 public:
  explicit ScriptBattleTable(engine::lua::ScriptTable table) : table_(std::move(table)) {}

  std::function<void(const std::string&)> TextFunction(const std::string& name) const override {
    auto function = Find(name);
    if (function.Empty()) return nullptr;
    return [function](const std::string& text) { function.Call(text); };
  }
  std::function<void(std::int32_t)> IntFunction(const std::string& name) const override {
    auto function = Find(name);
    if (function.Empty()) return nullptr;
    return [function](std::int32_t value) { function.Call(static_cast<std::int64_t>(value)); };
  }
  std::function<void()> PlainFunction(const std::string& name) const override {
    auto function = Find(name);
    if (function.Empty()) return nullptr;
    return [function] { function.Call(); };
  }
  void Dispose() override { table_.Reset(); }

 private:
  engine::lua::ScriptFunction Find(const std::string& name) const {
    return table_.Get<engine::lua::ScriptFunction>(name);
  }

  engine::lua::ScriptTable table_;
};
