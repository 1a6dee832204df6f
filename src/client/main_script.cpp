/*
 * Connects the C++ client with the main script: it installs a script loader, calls the script's
 * functions and copies the script's state into plain structs. Calls and reads go through
 * MainModule, which requires the module each time and throws BootError when it yields no table, so
 * no script reference is held between calls. SetClientLaunch passes data the other way, as a
 * global table. The Read functions return nullopt while their table is absent and give missing
 * fields a default.
 */
#include "client/main_script.h"

#include <memory>
#include <string>

#include "client/boot_error.h"
#include "package/package_config.h"
#include "platform/lua/script_error.h"
#include "platform/lua/script_function.h"
#include "platform/lua/script_table.h"
#include "script/lua_manager.h"
#include "script/lua_pak_loader.h"

namespace client {
namespace {

using Halvern::LuaManager;

// Looked up on each use and not cached, so a missing host becomes a BootError instead of a null
// dereference.
LuaManager& ScriptHost() {
  LuaManager* host = LuaManager::Instance();
  if (host == nullptr) throw BootError("the script host is gone");
  return *host;
}

engine::lua::ScriptTable MainModule() {
  const std::string notTable = std::string("the script module \"") + kMainScript + "\" returned no table";
  engine::lua::ScriptTable module;
  try {
    // Only a conversion error is reworded as "returned no table"; an error of another type passes
    // through with its own message.
    module = ScriptHost().Require().Invoke<engine::lua::ScriptTable>(kMainScript);
  } catch (const engine::lua::ConversionError& e) {
    throw BootError(notTable + " (" + e.what() + ")");
  }
  if (module.Empty()) throw BootError(notTable);
  return module;
}

}  // namespace

void InstallScriptLoader() {
  auto loader = std::make_shared<Halvern::LuaPakLoader>();
  // The list is copied into the loader here, in its own order, so it must be filled before this
  // call; paths added to it later do not reach this loader.
  for (const std::string& path : Halvern::PackageConfig::SearchPathList) loader->AddSearchPath(path);
  ScriptHost().AddLoader(std::move(loader));
}

void CallMainScript(std::string_view function) {
  const auto call = MainModule().Get<engine::lua::ScriptFunction>(function);
  if (call.Empty()) {
    throw BootError(std::string("the script module \"") + kMainScript + "\" has no function " + std::string(function));
  }
  call.Call();
}

std::optional<std::int64_t> MainScriptInteger(std::string_view key) {
  // The optional keeps a missing key apart from a real 0.
  return MainModule().Get<std::optional<std::int64_t>>(key);
}

void SetClientLaunch(int launch, const std::optional<ServerAddress>& server) {
  engine::lua::Vm& vm = ScriptHost().LuaEnv();
  const engine::lua::ScriptTable table = vm.NewTable();
  table.Set("launch", static_cast<std::int64_t>(launch));
  // Without a server the key is left out, so the script finds nil there. Launch 2 with port 7000
  // gives launch = 2 and a server table with host and port = 7000.
  if (server) {
    const engine::lua::ScriptTable address = vm.NewTable();
    address.Set("host", server->address.to_string());
    address.Set("port", static_cast<std::int64_t>(server->port));
    table.Set("server", address);
  }
  vm.Globals().Set("ClientLaunch", table);
}

std::optional<ScriptEcho> ReadScriptEcho() {
  const auto echo = MainModule().Get<engine::lua::ScriptTable>("echo");
  // No echo table means there is nothing to report yet, which differs from a table whose counts
  // are all 0.
  if (echo.Empty()) return std::nullopt;
  ScriptEcho state;
  state.sent = echo.Get<std::optional<std::int64_t>>("sent").value_or(0);
  state.echoed = echo.Get<std::optional<std::int64_t>>("echoed").value_or(0);
  state.bytes = echo.Get<std::optional<std::int64_t>>("bytes").value_or(0);
  state.drops = echo.Get<std::optional<std::int64_t>>("drops").value_or(0);
  state.done = echo.Get<std::optional<bool>>("done").value_or(false);
  state.error = echo.Get<std::optional<std::string>>("error").value_or("");
  return state;
}

std::optional<ScriptView> ReadScriptView() {
  const auto view = MainModule().Get<engine::lua::ScriptTable>("view");
  if (view.Empty()) return std::nullopt;
  ScriptView state;
  state.done = view.Get<std::optional<bool>>("done").value_or(false);
  state.shows = view.Get<std::optional<std::string>>("shows").value_or("");
  state.error = view.Get<std::optional<std::string>>("error").value_or("");
  return state;
}

std::optional<ScriptBattles> ReadScriptBattles() {
  const auto battles = MainModule().Get<engine::lua::ScriptTable>("battles");
  if (battles.Empty()) return std::nullopt;
  ScriptBattles state;
  state.done = battles.Get<std::optional<bool>>("done").value_or(false);
  state.error = battles.Get<std::optional<std::string>>("error").value_or("");
  const auto levels = battles.Get<engine::lua::ScriptTable>("levels");
  // Lua arrays count from 1, and the first empty entry ends the walk: with two levels, i = 3 finds
  // none and stops. Entries after a gap are not read. If the levels table itself is missing, the
  // body does not run and the list stays empty.
  for (lua_Integer i = 1; !levels.Empty(); ++i) {
    const auto level = levels.Get<engine::lua::ScriptTable>(i);
    if (level.Empty()) break;
    LevelReport report;
    report.levelId = level.Get<std::optional<std::int64_t>>("level").value_or(0);
    report.waves = level.Get<std::optional<std::int64_t>>("waves").value_or(0);
    report.kills = level.Get<std::optional<std::int64_t>>("kills").value_or(0);
    report.gold = level.Get<std::optional<std::int64_t>>("gold").value_or(0);
    report.result = level.Get<std::optional<std::string>>("result").value_or("");
    report.steps = level.Get<std::optional<std::int64_t>>("steps").value_or(0);
    report.towers = level.Get<std::optional<std::int64_t>>("towers").value_or(0);
    report.levelUps = level.Get<std::optional<std::int64_t>>("levelUps").value_or(0);
    const auto damage = level.Get<engine::lua::ScriptTable>("damage");
    // Walks the damage list in the same way, so a level without one keeps an empty list. Damage is
    // carried as text, unlike the other figures, hence the default "0" in quotes.
    for (lua_Integer k = 1; !damage.Empty(); ++k) {
      const auto entry = damage.Get<engine::lua::ScriptTable>(k);
      if (entry.Empty()) break;
      report.damage.emplace_back(entry.Get<std::optional<std::int64_t>>("tower").value_or(0),
                                 entry.Get<std::optional<std::string>>("damage").value_or("0"));
    }
    state.levels.push_back(std::move(report));
  }
  return state;
}

}  // namespace client
