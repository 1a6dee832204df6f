#include "script/script_runner.h"

#include <filesystem>

#include "core/files.h"
#include "package/package_config.h"
#include "platform/engine/paths.h"
#include "platform/lua/api_listing.h"
#include "platform/lua/binding.h"
#include "script/bindings.h"
#include "script/lua_manager.h"
#include "script/lua_raw_loader.h"

namespace Halvern {

namespace {

// Runs the chunk with the command's arguments; returns the exit status.
int RunChunk(LuaManager& manager, const std::string& file, const std::vector<std::string>& args, std::ostream& error) {
  engine::lua::Vm& vm = manager.LuaEnv();
  const engine::lua::ScriptTable arg = vm.NewTable();
  for (std::size_t i = 0; i < args.size(); ++i) arg.Set(static_cast<lua_Integer>(i), args[i]);
  vm.Globals().Set("arg", arg);

  lua_State* L = vm.State();
  const engine::lua::ScriptFunction chunk = vm.Load(core::ReadFileText(file), "@" + file);
  engine::lua::StackGuard guard(L);
  const int handler = engine::lua::PushMessageHandler(L);
  chunk.Push(L);
  for (std::size_t i = 1; i < args.size(); ++i) lua_pushlstring(L, args[i].data(), args[i].size());
  try {
    engine::lua::ProtectedCall(L, handler, static_cast<int>(args.size()) - 1, 0);
  } catch (const engine::lua::ScriptError& failure) {
    error << failure.Message() << '\n' << failure.Traceback() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int RunScriptFile(const std::vector<std::string>& args, std::ostream& error) {
  if (args.empty()) {
    error << "usage: ravelmoor script FILE.lua [ARGS...]\n";
    return 2;
  }
  const std::string& file = args.front();
  int status = 1;
  try {
    LuaManager* manager = LuaManager::Instance();
    if (manager == nullptr) throw std::runtime_error("the script host is gone");
    manager->Reset();
    auto loader = std::make_shared<LuaRawLoader>();
    const std::string folder = std::filesystem::absolute(file).parent_path().string();
    loader->AddSearchPath(folder);
    for (const std::string& path : PackageConfig::SearchPathList) loader->AddSearchPath(core::PathJoin(engine::Paths::BundleFolder(), path));
    manager->AddLoader(loader);
    status = RunChunk(*manager, file, args, error);
  } catch (const engine::lua::ScriptError& failure) {
    error << failure.Message() << '\n';
  } catch (const std::exception& failure) {
    error << file << ": " << failure.what() << '\n';
  }
  return status;
}

int RunApiCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error) {
  RegisterScriptBindings();
  if (args.empty()) {
    engine::lua::WriteApiListing(out);
    return 0;
  }
  if (args.size() == 1 && args.front() == "--lua-annotations") {
    engine::lua::WriteLuaAnnotations(out);
    return 0;
  }
  error << "usage: ravelmoor api [--lua-annotations]\n";
  return 2;
}

}  // namespace Halvern
