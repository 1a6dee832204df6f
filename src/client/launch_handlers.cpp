/*
 * Turns a module name and a function name into a script call, and ties restarts and quits of the
 * application to the main script. CallOrThrow throws for each thing it finds missing;
 * CallMainScriptFunction turns that into a log line, an event and a bool, so its callers need no
 * handler for script failures. RestartCleanUp wraps each reset in Step to keep the failures apart.
 * Singletons are looked up when a step runs, and no pointer to them is kept.
 */
#include "client/launch_handlers.h"

#include <exception>
#include <functional>

#include "app/game_app.h"
#include "app/log.h"
#include "app/routine_runner.h"
#include "app/update_manager.h"
#include "client/game_launcher.h"
#include "network/network_manager.h"
#include "package/package_loader.h"
#include "platform/engine/font.h"
#include "platform/lua/script_error.h"
#include "platform/lua/script_function.h"
#include "platform/lua/script_table.h"
#include "script/lua_manager.h"
#include "ui/finger_swipe_listener.h"

namespace Halvern {
namespace {

void CallOrThrow(const std::string& module, const std::string& function) {
  LuaManager* host = LuaManager::Instance();
  if (host == nullptr) throw std::runtime_error("the script host is gone");
  engine::lua::ScriptTable table;
  try {
    // A module without a table can show up as a conversion error or as an empty table, so both are
    // checked and give nearly the same message.
    table = host->Require().Invoke<engine::lua::ScriptTable>(module);
  } catch (const engine::lua::ConversionError& e) {
    throw std::runtime_error("the script module \"" + module + "\" returned no table (" + e.what() + ")");
  }
  if (table.Empty()) throw std::runtime_error("the script module \"" + module + "\" returned no table");
  const auto call = table.Get<engine::lua::ScriptFunction>(function);
  if (call.Empty()) throw std::runtime_error("the script module \"" + module + "\" has no function " + function);
  call.Call();
}

// One clean-up step; a failure is logged and the next step runs.
void Step(const char* what, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    Log::Error("Restart clean-up:", what, "failed:", e.what());
  }
}

}  // namespace

bool CallMainScriptFunction(const std::string& module, const std::string& function) {
  try {
    CallOrThrow(module, function);
    // The empty second argument is how subscribers tell success from failure; a failure carries
    // the error text there.
    GameLauncher::OnMainScriptCalled.Raise(function, std::string());
    return true;
  } catch (const std::exception& e) {
    Log::Error("GameLauncher:", module + "." + function, "failed:", e.what());
    GameLauncher::OnMainScriptCalled.Raise(function, std::string(e.what()));
    return false;
  }
}

void NotifyQuit(const std::string& module) { CallMainScriptFunction(module, "Quit"); }

void RestartCleanUp(const std::string& module) {
  // Quit has to come first: it needs the script host and its VM, which a later step resets.
  Step("the main script's Quit", [&] { NotifyQuit(module); });
  Step("the swipe listener", [] {
    if (auto* swipes = FingerSwipeListener::Instance()) swipes->Reset();
  });
  Step("the routine runner", [] {
    if (auto* routines = RoutineRunner::Instance()) routines->Reset();
  });
  Step("the network front", [] {
    if (auto* network = NetworkManager::Instance()) network->Reset();
  });
  Step("the per-frame hub", [] {
    if (auto* updates = UpdateManager::Instance()) updates->Reset();
  });
  Step("the script host", [] {
    if (auto* scripts = LuaManager::Instance()) scripts->Reset();
  });
  Step("the packages", [] { PackageLoader::Reset(); });
}

void InstallProcessHandlers(const std::string& module) {
  // Subscribed before the application check, so the atlas warning works even when there is no
  // application object.
  engine::Font::OnAtlasRebuilt().Add([](const engine::Font& font) {
    Log::Warnf("Font.textureRebuild {0}, {1}, {2}x{3}", font.name, font.characterCount, font.atlasWidth,
               font.atlasHeight);
  });
  GameApp* app = GameApp::Instance();
  if (app == nullptr) {
    Log::Error("GameLauncher: no application object; restarts and quits will not reach the main script");
    return;
  }
  // The module name is captured by value because the parameter is a reference that may be gone
  // when the event fires.
  app->OnRestart.Add([module] { RestartCleanUp(module); });
  app->OnQuit.Add([module] { NotifyQuit(module); });
}

}  // namespace Halvern
