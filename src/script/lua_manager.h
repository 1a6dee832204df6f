// The script host: owns the process's one Lua VM (with the built-in modules and every exposed
// type), installs the script loader, ticks the binding layer every CollectInterval seconds,
// and is rebuilt by Reset on every restart. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/singleton_behaviour.h"
#include "core/bytes.h"
#include "platform/engine/routine.h"
#include "platform/lua/script_function.h"
#include "platform/lua/vm.h"
#include "script/lua_loader.h"

namespace Halvern {

class LuaManager final : public SingletonBehaviour<LuaManager> {
  ENGINE_OBJECT_TYPE(LuaManager, engine::Component, "Halvern.LuaManager")

 public:
  // Seconds between two ticks of the binding layer; a change applies from the next Reset.
  float CollectInterval = 5;
  // Set by the scripts once they can drive scene components (LuaBehaviour waits for it).
  bool Ready = false;

  // The current VM.
  engine::lua::Vm& LuaEnv() const { return *luaEnv_; }
  // The VM's global "require".
  engine::lua::ScriptFunction Require() const;

  // Installs the loader's SearchLua as a module loader of the VM and keeps the loader.
  void AddLoader(std::shared_ptr<LuaLoader> loader);
  // A data file along the loader's search paths, name unchanged; none without a loader.
  std::optional<core::Bytes> LoadFile(std::string filePath);
  // Reports an error through the script module "zorv.sentry" (function "raw_exception");
  // anything failing on the way is written with Log.Error instead, never raised.
  void CaptureException(const std::string& type, const std::string& message);
  // A fresh VM: the old one is closed (every handle to it turns inert), the loader and Ready
  // are cleared, and the tick routine starts over. Refused (std::logic_error) while a script
  // is running, since that would close the VM under its own call.
  void Reset();

 protected:
  void OnAwake() override;
  void OnSingletonDestroy() override;

 private:
  engine::Routine CollectGarbage(float interval);
  void CloseVm();

  std::unique_ptr<engine::lua::Vm> luaEnv_;
  std::shared_ptr<LuaLoader> luaLoader_;
};

}  // namespace Halvern
