// The cost of crossing between Lua and native code through the binding layer, each next to a
// hand-written Lua C API version of the same work in a plain lua_State (the baseline): a
// method call, a field read, a field write, a static function call, and a native call of a
// Lua function. The Lua loops run 1000 crossings per iteration; items/s counts crossings.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/lua/binding.h"

namespace {

constexpr int kCalls = 1000;

struct Counter {
  std::int64_t value = 0;
  std::int64_t Add(std::int64_t n) { return value += n; }
  static std::int64_t Twice(std::int64_t n) { return 2 * n; }
};

void RegisterCounter() {
  engine::lua::Registry::Global().Use("bench_lua", [](engine::lua::Registry& registry) {
    registry.Class<Counter>("Counter")
        .Constructor<>()
        .Method("Add", &Counter::Add)
        .Field("value", &Counter::value)
        .Static("Twice", &Counter::Twice);
  });
}

// The baseline: the conventional hand-written binding of the same type.
namespace plain {

constexpr const char* kMetatable = "Counter";

int Add(lua_State* L) {
  auto* counter = static_cast<Counter*>(luaL_checkudata(L, 1, kMetatable));
  lua_pushinteger(L, counter->Add(luaL_checkinteger(L, 2)));
  return 1;
}

int Index(lua_State* L) {
  auto* counter = static_cast<Counter*>(luaL_checkudata(L, 1, kMetatable));
  const char* key = luaL_checkstring(L, 2);
  if (std::strcmp(key, "value") == 0) {
    lua_pushinteger(L, counter->value);
    return 1;
  }
  lua_getfield(L, lua_upvalueindex(1), key);
  return 1;
}

int NewIndex(lua_State* L) {
  auto* counter = static_cast<Counter*>(luaL_checkudata(L, 1, kMetatable));
  const char* key = luaL_checkstring(L, 2);
  if (std::strcmp(key, "value") == 0) {
    counter->value = luaL_checkinteger(L, 3);
    return 0;
  }
  return luaL_error(L, "no writable member '%s'", key);
}

int New(lua_State* L) {
  new (lua_newuserdatauv(L, sizeof(Counter), 0)) Counter();
  luaL_setmetatable(L, kMetatable);
  return 1;
}

int Twice(lua_State* L) {
  lua_pushinteger(L, Counter::Twice(luaL_checkinteger(L, 1)));
  return 1;
}

// withFields: __index is a function serving the field and the methods (what a hand-written
// binding of a type with fields does); otherwise __index is the method table itself, the
// cheapest possible method lookup.
lua_State* NewState(bool withFields = true) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_newmetatable(L, kMetatable);
  lua_newtable(L);
  lua_pushcfunction(L, Add);
  lua_setfield(L, -2, "Add");
  if (withFields) lua_pushcclosure(L, Index, 1);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, NewIndex);
  lua_setfield(L, -2, "__newindex");
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushcfunction(L, New);
  lua_setfield(L, -2, "new");
  lua_pushcfunction(L, Twice);
  lua_setfield(L, -2, "Twice");
  lua_setglobal(L, "Counter");
  return L;
}

}  // namespace plain

// Compiles `body` as a function of the loop count and leaves it in the registry.
int Compile(lua_State* L, const char* body) {
  if (luaL_loadstring(L, body) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
    throw std::runtime_error(lua_tostring(L, -1));
  }
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void RunLoop(benchmark::State& state, lua_State* L, int function) {
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, function);
    lua_pushinteger(L, kCalls);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}

constexpr const char* kMethodLoop =
    "local c = %s; return function(n) for i = 1, n do c:Add(1) end end";
constexpr const char* kGetLoop =
    "local c = %s; return function(n) local s = 0 for i = 1, n do s = s + c.value end return s end";
constexpr const char* kSetLoop = "local c = %s; return function(n) for i = 1, n do c.value = i end end";
constexpr const char* kStaticLoop =
    "local C = Counter; return function(n) local s = 0 for i = 1, n do s = s + C.Twice(i) end return s end";
constexpr const char* kEmptyLoop = "return function(n) local s = 0 for i = 1, n do s = s + i end return s end";

std::string WithCounter(const char* code, const char* construct) {
  std::string text = code;
  const auto at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, construct);
  return text;
}

void BindingLoop(benchmark::State& state, const char* code) {
  RegisterCounter();
  engine::lua::Vm vm;
  RunLoop(state, vm.State(), Compile(vm.State(), WithCounter(code, "Counter()").c_str()));
}

void PlainLoop(benchmark::State& state, const char* code, bool withFields = true) {
  lua_State* L = plain::NewState(withFields);
  RunLoop(state, L, Compile(L, WithCounter(code, "Counter.new()").c_str()));
  lua_close(L);
}

void BM_EmptyLoop(benchmark::State& state) { PlainLoop(state, kEmptyLoop); }
void BM_MethodCall_Plain(benchmark::State& state) { PlainLoop(state, kMethodLoop); }
void BM_MethodCall_PlainMethodTable(benchmark::State& state) { PlainLoop(state, kMethodLoop, false); }
void BM_MethodCall_Binding(benchmark::State& state) { BindingLoop(state, kMethodLoop); }
void BM_FieldGet_Plain(benchmark::State& state) { PlainLoop(state, kGetLoop); }
void BM_FieldGet_Binding(benchmark::State& state) { BindingLoop(state, kGetLoop); }
void BM_FieldSet_Plain(benchmark::State& state) { PlainLoop(state, kSetLoop); }
void BM_FieldSet_Binding(benchmark::State& state) { BindingLoop(state, kSetLoop); }
void BM_StaticCall_Plain(benchmark::State& state) { PlainLoop(state, kStaticLoop); }
void BM_StaticCall_Binding(benchmark::State& state) { BindingLoop(state, kStaticLoop); }

// Native code calling a Lua function with one integer argument and reading one result.
constexpr const char* kIncrement = "return function(a) return a + 1 end";

void BM_NativeToLua_Plain(benchmark::State& state) {
  lua_State* L = plain::NewState();
  const int function = Compile(L, kIncrement);
  lua_Integer total = 0;
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, function);
    lua_pushinteger(L, total);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    total = lua_tointeger(L, -1);
    lua_pop(L, 1);
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations());
  lua_close(L);
}

void BM_NativeToLua_Binding(benchmark::State& state) {
  engine::lua::Vm vm;
  auto function = vm.DoString(kIncrement).at(0).As<engine::lua::ScriptFunction>();
  std::int64_t total = 0;
  for (auto _ : state) total = function.Invoke<std::int64_t>(total);
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_EmptyLoop);
BENCHMARK(BM_MethodCall_Plain);
BENCHMARK(BM_MethodCall_PlainMethodTable);
BENCHMARK(BM_MethodCall_Binding);
BENCHMARK(BM_FieldGet_Plain);
BENCHMARK(BM_FieldGet_Binding);
BENCHMARK(BM_FieldSet_Plain);
BENCHMARK(BM_FieldSet_Binding);
BENCHMARK(BM_StaticCall_Plain);
BENCHMARK(BM_StaticCall_Binding);
BENCHMARK(BM_NativeToLua_Plain);
BENCHMARK(BM_NativeToLua_Binding);

}  // namespace

BENCHMARK_MAIN();
