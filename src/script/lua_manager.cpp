/*
 * Manages the lifetime of the script VM and what hangs on it. Waking installs the warning sink and
 * calls Reset, which builds the VM and starts the tick routine; a loader has to be added after
 * each Reset, because Reset drops the previous one. Destruction takes the same things down.
 */
#include "script/lua_manager.h"

#include <stdexcept>

#include "app/log.h"
#include "platform/lua/script_table.h"
#include "platform/lua/warning.h"
#include "script/bindings.h"

namespace Halvern {

void LuaManager::OnAwake() {
  engine::lua::SetWarningSink([](std::string_view text) { Log::Warn(std::string(text)); });
  Reset();
}

void LuaManager::OnSingletonDestroy() {
  // Before CloseVm, because the tick routine dereferences luaEnv_.
  StopAllRoutines();
  CloseVm();
  engine::lua::SetWarningSink(nullptr);
}

engine::lua::ScriptFunction LuaManager::Require() const {
  return luaEnv_->Globals().Get<engine::lua::ScriptFunction>("require");
}

void LuaManager::AddLoader(std::shared_ptr<LuaLoader> loader) {
  if (loader == nullptr) throw std::invalid_argument("AddLoader needs a loader");
  // Has to precede the move below, which empties loader. A later call adds a further module loader
  // to the VM, while LoadFile uses just the latest.
  luaEnv_->AddLoader(loader->AsModuleLoader());
  luaLoader_ = std::move(loader);
}

std::optional<core::Bytes> LuaManager::LoadFile(std::string filePath) {
  if (luaLoader_ == nullptr) return std::nullopt;
  return luaLoader_->SearchFile(filePath);
}

void LuaManager::CaptureException(const std::string& type, const std::string& message) {
  try {
    const auto sentry = Require().Invoke<engine::lua::ScriptTable>("zorv.sentry");
    // The checks turn a missing table or function into exceptions, so these cases reach the log
    // through the handlers below.
    if (sentry.Empty()) throw std::runtime_error("module zorv.sentry is not a table");
    const auto report = sentry.Get<engine::lua::ScriptFunction>("raw_exception");
    if (report.Empty()) throw std::runtime_error("zorv.sentry has no function raw_exception");
    report.Call(type, message);
  } catch (const engine::lua::ScriptError& error) {
    Log::Error(error.Message());
  } catch (const std::exception& error) {
    Log::Error(error.what());
  }
}

void LuaManager::CloseVm() {
  if (luaEnv_ == nullptr) return;
  luaEnv_->Close([](std::string_view error) { Log::Error(std::string(error)); });
  luaEnv_.reset();
}

void LuaManager::Reset() {
  if (luaEnv_ != nullptr && luaEnv_->Running()) {
    throw std::logic_error("LuaManager.Reset cannot run while a script is running");
  }
  CloseVm();
  RegisterScriptBindings();
  luaEnv_ = std::make_unique<engine::lua::Vm>();
  luaLoader_.reset();
  Ready = false;
  // Stops the earlier tick routine, so repeated resets leave one running.
  StopAllRoutines();
  StartRoutine(CollectGarbage(CollectInterval));
}

engine::Routine LuaManager::CollectGarbage(float interval) {
  while (true) {
    // Waits first, so a new VM gets its first tick after one full interval.
    co_await engine::WaitSeconds(interval);
    luaEnv_->Tick();
  }
}

}  // namespace Halvern
