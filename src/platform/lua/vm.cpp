/*
 * Creates, runs and closes a Lua state whose module lookup goes through preloaded modules and
 * installed loaders. The constructor ties the native VmState to the Lua state, opens the
 * libraries, then places the registered types in the global table. Calls that run scripts push a
 * message handler first and the function above it, then read the results from above the handler.
 * Handles share the VmLink, which Close clears before Lua runs its finalizers.
 */
#include "platform/lua/vm.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/lua/bindings.h"
#include "platform/lua/modules/builtin_modules.h"
#include "platform/lua/guard.h"
#include "platform/lua/script_preamble.h"
#include "platform/lua/type_tables.h"
#include "platform/lua/warning.h"

namespace engine::lua {

namespace {

// Incremented before use, so the first VM gets generation 1 and VMs created on different threads
// get different numbers.
std::atomic<std::uint64_t> lastGeneration{0};

// Lua asks for size 0 to free a block and expects null back. Any other size goes to realloc, which
// also allocates when the block is null.
void* Allocate(void*, void* block, std::size_t, std::size_t size) {
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

// Lua's warn(): pieces are collected until a message is complete; control messages ("@on",
// "@off") are accepted and ignored, warnings always reach the sink.
void WarnFunction(void* data, const char* message, int toContinue) {
  auto& state = *static_cast<VmState*>(data);
  std::string& pending = state.pendingWarning;
  // Only a message made of a single piece counts as control: warn("@on") is dropped, while
  // warn("@", "on") is collected and reported as "@on".
  if (pending.empty() && !toContinue && message[0] == '@') return;
  pending += message;
  if (toContinue) return;
  // Set by Close; an empty callback tests false, so the text then goes to Warn.
  if (state.closingErrors != nullptr && *state.closingErrors) {
    (*state.closingErrors)(pending);
  } else {
    Warn("Lua warning: " + pending);
  }
  pending.clear();
}

// The searcher after package.preload: asks the installed loaders in order.
int SearchLoaders(lua_State* L) {
  const std::string name = luaL_checkstring(L, 1);
  VmState& state = StateOf(L);
  std::string chunkName = name;
  std::string searched;
  std::optional<std::string> code;
  Guarded(L, nullptr, [&] {
    for (const ModuleLoader& loader : state.loaders) {
      std::string candidate = name;
      code = loader(candidate);
      // The loader was given a copy of the name; whatever that copy holds afterwards becomes the
      // chunk name, or the entry listed as not found.
      chunkName = candidate;
      if (code.has_value()) break;
      searched += (searched.empty() ? "no file " : "\n\tno file ") + candidate;
    }
    return 0;
  });
  if (!code.has_value()) {
    if (state.loaders.empty()) {
      lua_pushstring(L, "no script loader is installed");
    } else {
      lua_pushlstring(L, searched.data(), searched.size());
    }
    return 1;
  }
  SkipScriptPreamble(*code);
  // Lua takes a leading '@' to mean a file name, so messages show the chunk name itself.
  const std::string source = "@" + chunkName;
  if (luaL_loadbufferx(L, code->data(), code->size(), source.c_str(), "t") != LUA_OK) {
    return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name.c_str(), chunkName.c_str(),
                      lua_tostring(L, -1));
  }
  // require passes this second result to the chunk as its second argument, after the module name.
  lua_pushlstring(L, chunkName.data(), chunkName.size());
  return 2;
}

// package.searchers becomes { preload searcher, SearchLoaders }.
void RestrictModuleSearch(lua_State* L) {
  // require looks up package.searchers on each call, so replacing the table takes effect at once.
  // The first default searcher is the preload one; the others stay behind in the old table.
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchers");
  lua_rawgeti(L, -1, 1);
  lua_createtable(L, 2, 0);
  lua_insert(L, -2);
  lua_rawseti(L, -2, 1);
  lua_pushcfunction(L, SearchLoaders);
  lua_rawseti(L, -2, 2);
  lua_setfield(L, -3, "searchers");
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setfield(L, -2, "loadlib");
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "path");
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "cpath");
  lua_pop(L, 1);
}

// Entries vanish once nothing else holds their value, so the table does not keep objects alive.
// Returns a registry reference to it.
int NewWeakValueTable(lua_State* L) {
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Places the table on top at the dotted path from the global table, creating namespace
// tables on the way; pops it.
void SetAtPath(lua_State* L, const std::string& path) {
  lua_pushglobaltable(L);
  std::size_t start = 0;
  // Each pass starts with the current parent on top and the value just below it. For "A.B.C" the
  // loop steps through A and B, creating either if it is nil, then stores the value as C and pops
  // both.
  while (true) {
    const std::size_t dot = path.find('.', start);
    const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (dot == std::string::npos) {
      lua_pushvalue(L, -2);
      lua_setfield(L, -2, part.c_str());
      lua_pop(L, 2);
      return;
    }
    const int type = lua_getfield(L, -1, part.c_str());
    if (type == LUA_TNIL) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -1);
      lua_setfield(L, -3, part.c_str());
    } else if (type != LUA_TTABLE) {
      throw std::logic_error("cannot expose '" + path + "': '" + part + "' is not a table");
    }
    lua_remove(L, -2);
    start = dot + 1;
  }
}

int Depth(const std::string& name) { return static_cast<int>(std::count(name.begin(), name.end(), '.')); }

}  // namespace

Vm::Vm() : state_(std::make_unique<VmState>()) {
  UseCoreBindings();
  L_ = lua_newstate(Allocate, nullptr);
  if (L_ == nullptr) throw std::runtime_error("cannot create a Lua state");
  *static_cast<VmState**>(lua_getextraspace(L_)) = state_.get();
  state_->main = L_;
  state_->link = std::make_shared<VmLink>();
  state_->link->state = L_;
  state_->link->generation = ++lastGeneration;
  state_->link->thread = std::this_thread::get_id();
  try {
    OpenLibraries();
    ExposeTypes();
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the state has to be closed
    // here.
    state_->link->state = nullptr;
    lua_close(L_);
    throw;
  }
}

Vm::~Vm() { Close(); }

void Vm::Close(const std::function<void(std::string_view)>& onError) {
  if (L_ == nullptr) return;
  {
    std::lock_guard lock(state_->link->pendingMutex);
    // Finalizers run inside lua_close, so the link is cleared first and they already find the VM
    // gone. Queued releases are dropped because the registry goes with the state.
    state_->link->state = nullptr;
    state_->link->pendingReleases.clear();
  }
  state_->closingErrors = &onError;
  lua_close(L_);
  L_ = nullptr;
}

bool Vm::Running() const {
  // Level 0 is the currently running function; lua_getstack returns 0 when no call is active.
  lua_Debug frame;
  return L_ != nullptr && lua_getstack(L_, 0, &frame) != 0;
}

void Vm::OpenLibraries() {
  lua_setwarnf(L_, WarnFunction, state_.get());
  luaL_openlibs(L_);
  // Needs the package table, so it must follow luaL_openlibs.
  RestrictModuleSearch(L_);
  state_->objects = NewWeakValueTable(L_);
  state_->engineObjects = NewWeakValueTable(L_);
  lua_newtable(L_);
  state_->closures = luaL_ref(L_, LUA_REGISTRYINDEX);
  luaL_getsubtable(L_, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  for (const BuiltinModule& module : BuiltinModules()) {
    // This only registers the opener, which runs when a script first requires the module.
    lua_pushcfunction(L_, module.open);
    lua_setfield(L_, -2, std::string(module.name).c_str());
  }
  lua_pop(L_, 1);
}

void Vm::ExposeTypes() {
  std::vector<const TypeBinding*> named;
  for (const TypeBinding* type : Registry::Global().Types()) {
    if (type->Registered()) named.push_back(type);
  }
  // Outer names go first: if "A.B" came before "A", SetAtPath would make a plain table for A, and
  // the class table of A would then replace it and lose B.
  std::stable_sort(named.begin(), named.end(),
                   [](const TypeBinding* a, const TypeBinding* b) { return Depth(a->name) < Depth(b->name); });
  for (const TypeBinding* type : named) {
    PushClassTable(L_, *type);
    SetAtPath(L_, type->name);
  }
}

void Vm::AddLoader(ModuleLoader loader) {
  Open();
  state_->loaders.push_back(std::move(loader));
}

void Vm::ClearLoaders() { state_->loaders.clear(); }

lua_State* Vm::Open() const {
  if (L_ == nullptr) throw std::logic_error("the Lua VM is closed");
  return L_;
}

ScriptFunction Vm::Load(std::string_view code, std::string_view chunkName) const {
  StackGuard guard(Open());
  const std::string name(chunkName);
  if (luaL_loadbufferx(L_, code.data(), code.size(), name.c_str(), "t") != LUA_OK) {
    throw ScriptError(lua_tostring(L_, -1), "");
  }
  return ScriptFunction(L_, -1);
}

std::vector<Variant> Vm::DoString(std::string_view code, std::string_view chunkName) {
  ScriptFunction chunk = Load(code, chunkName);
  StackGuard guard(L_);
  const int handler = PushMessageHandler(L_);
  chunk.Push(L_);
  ProtectedCall(L_, handler, 0, LUA_MULTRET);
  std::vector<Variant> results;
  // With the handler at index 1 and two results, this reads indexes 2 and 3; no results leaves the
  // vector empty.
  for (int i = handler + 1; i <= lua_gettop(L_); ++i) results.push_back(Variant::FromStack(L_, i));
  return results;
}

Variant Vm::Require(std::string_view name) {
  StackGuard guard(Open());
  const int handler = PushMessageHandler(L_);
  lua_getglobal(L_, "require");
  lua_pushlstring(L_, name.data(), name.size());
  ProtectedCall(L_, handler, 1, 1);
  return Variant::FromStack(L_, -1);
}

ScriptTable Vm::Globals() const {
  StackGuard guard(Open());
  lua_pushglobaltable(L_);
  return ScriptTable(L_, -1);
}

ScriptTable Vm::NewTable() const {
  StackGuard guard(Open());
  lua_newtable(L_);
  return ScriptTable(L_, -1);
}

void Vm::Tick() {
  Open();
  std::vector<int> released;
  {
    std::lock_guard lock(state_->link->pendingMutex);
    // Swapping keeps the lock short: other threads can queue more references while these are
    // released.
    released.swap(state_->link->pendingReleases);
  }
  for (int ref : released) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
  for (auto it = state_->subscriptions.begin(); it != state_->subscriptions.end();) {
    std::erase_if(it->second, [](const VmState::Subscription& entry) { return entry.alive.expired(); });
    it = it->second.empty() ? state_->subscriptions.erase(it) : std::next(it);
  }
  lua_gc(L_, LUA_GCSTEP, 0);
}

}  // namespace engine::lua
