/*
 * Implements the two command-line entries for script authors. RunScriptFile resets the script
 * host, installs a loose-file loader, runs the chunk under a message handler and turns the outcome
 * into an exit status; an observer alive for the whole run counts errors that native code caught,
 * which can still fail a run that finished. RunApiCommand registers the bindings and prints them.
 * Both return 2 for wrong usage.
 */
#include "script/script_runner.h"

#include <filesystem>

#include "core/files.h"
#include "package/package_config.h"
#include "platform/engine/paths.h"
#include "platform/lua/api_listing.h"
#include "platform/lua/binding.h"
#include "platform/lua/protected_call.h"
#include "platform/lua/script_preamble.h"
#include "script/bindings.h"
#include "script/lua_manager.h"
#include "script/lua_raw_loader.h"

namespace Halvern {

namespace {

// Runs the chunk with the command's arguments; returns the exit status.
int RunChunk(LuaManager& manager, const std::string& file, const std::vector<std::string>& args, std::ostream& error) {
  engine::lua::Vm& vm = manager.LuaEnv();
  const engine::lua::ScriptTable arg = vm.NewTable();
  // For args {a.lua, x, y}, arg[0] is a.lua and arg[2] is y; the chunk itself receives 3 - 1 = 2
  // arguments, x and y.
  for (std::size_t i = 0; i < args.size(); ++i) arg.Set(static_cast<lua_Integer>(i), args[i]);
  vm.Globals().Set("arg", arg);

  lua_State* L = vm.State();
  std::string code = core::ReadFileText(file);
  engine::lua::SkipScriptPreamble(code);
  // The leading "@" is Lua's mark for a chunk name that is a file name, so messages show the path.
  const engine::lua::ScriptFunction chunk = vm.Load(code, "@" + file);
  engine::lua::StackGuard guard(L);
  // Pushed before the chunk and its arguments, because a protected call needs its handler below
  // them on the stack.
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

// Counts the script errors raised while it lives and keeps the first one's message.
class ScriptErrorCount {
 public:
  ScriptErrorCount() {
    // The observer captures this, so the destructor must clear it and copying is deleted.
    engine::lua::SetScriptErrorObserver([this](const engine::lua::ScriptError& e) {
      if (count_++ == 0) first_ = e.Message();
    });
  }
  ~ScriptErrorCount() { engine::lua::SetScriptErrorObserver(nullptr); }
  ScriptErrorCount(const ScriptErrorCount&) = delete;
  ScriptErrorCount& operator=(const ScriptErrorCount&) = delete;

  std::size_t Count() const { return count_; }
  const std::string& First() const { return first_; }

 private:
  std::size_t count_ = 0;
  std::string first_;
};

}  // namespace

int RunScriptFile(const ScriptRunOptions& options, std::ostream& error) {
  const std::vector<std::string>& args = options.args;
  if (args.empty()) {
    error << "usage: ravelmoor script [--bundle DIR] [--persistent DIR] [--lenient] FILE.lua [ARGS...]\n";
    return 2;
  }
  const std::string& file = args.front();
  // Starts as failure, so an exception caught below needs no assignment of its own.
  int status = 1;
  // Created ahead of Reset, so script errors raised during setup count too.
  ScriptErrorCount raised;
  try {
    LuaManager* manager = LuaManager::Instance();
    if (manager == nullptr) throw std::runtime_error("the script host is gone");
    manager->Reset();
    auto loader = std::make_shared<LuaRawLoader>();
    // Made absolute first: a bare "a.lua" has an empty parent path, while its absolute form yields
    // the current folder.
    const std::string folder = std::filesystem::absolute(file).parent_path().string();
    loader->AddSearchPath(folder);
    // Added after the script's own folder, so a module beside the file wins over one of the same
    // name in the bundle.
    for (const std::string& path : PackageConfig::SearchPathList) loader->AddSearchPath(core::PathJoin(engine::Paths::BundleFolder(), path));
    manager->AddLoader(loader);
    status = RunChunk(*manager, file, args, error);
    // Reached with status 0 only when the chunk itself finished; a count above zero then means
    // errors that were caught along the way.
    if (status == 0 && raised.Count() > 0 && !options.lenient) {
      error << file << ": " << raised.Count() << (raised.Count() == 1 ? " script error was" : " script errors were")
            << " raised during the run and logged above with the traceback; the first: " << raised.First()
            << "\n(--lenient: fail only when the file itself raises)\n";
      status = 1;
    }
  } catch (const engine::lua::ScriptError& failure) {
    error << failure.Message() << '\n';
  } catch (const std::exception& failure) {
    error << file << ": " << failure.what() << '\n';
  }
  return status;
}

int RunApiCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error) {
  // Comes before the argument checks, so both outputs find the types registered.
  RegisterScriptBindings();
  if (args.empty()) {
    engine::lua::WriteApiListing(out);
    return 0;
  }
  if (args.size() == 1 && args.front() == "--help") {
    out << "usage: ravelmoor api [--lua-annotations]\n"
           "  lists every type exposed to scripts with its members, or writes annotation stubs for Lua editors\n";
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
