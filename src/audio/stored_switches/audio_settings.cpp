/*
 * Reads the two audio switches from a Lua chunk that is run, not merely parsed. Read checks the
 * file's size and hands its text to Parse, which runs it in a fresh state with an empty
 * environment, a memory cap and an instruction budget. The chunk must return a table whose "audio"
 * table holds both booleans; a failed check throws, so callers never get half-filled settings.
 */
#include "audio/stored_switches/audio_settings.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/lua/lua_api.h"

#include "core/errors.h"
#include "core/files.h"
#include "platform/engine/paths.h"

namespace Halvern {
namespace {

// Allocator that refuses to grow past the cap; Lua turns the refusal into a memory error.
struct MemoryCap {
  std::size_t used = 0;
  std::size_t limit = AudioSettings::kMaxMemory;
};

void* CappedAlloc(void* ud, void* ptr, std::size_t oldSize, std::size_t newSize) {
  auto* cap = static_cast<MemoryCap*>(ud);
  const std::size_t old = ptr == nullptr ? 0 : oldSize;  // without ptr, oldSize is a type tag
  // A new size of 0 is Lua's request to free the block.
  if (newSize == 0) {
    std::free(ptr);
    cap->used -= old;
    return nullptr;
  }
  // Comparing differences avoids a sum that could wrap. With a limit of 100 and 90 used, growing a
  // block from 10 to 30 needs 20 and is refused.
  if (newSize > old && newSize - old > cap->limit - cap->used) return nullptr;
  void* grown = std::realloc(ptr, newSize);
  // Counted only on success: when realloc fails, the old block still exists and stays counted.
  if (grown != nullptr) cap->used = cap->used - old + newSize;
  return grown;
}

// luaL_error does not return; it unwinds to the lua_pcall in Parse.
void OutOfInstructions(lua_State* L, lua_Debug*) { luaL_error(L, "instruction budget exceeded"); }

class SandboxState {
 public:
  SandboxState() : L_(lua_newstate(&CappedAlloc, &cap_)) {
    if (L_ == nullptr) throw std::runtime_error("cannot create a Lua state");
  }
  ~SandboxState() { lua_close(L_); }
  SandboxState(const SandboxState&) = delete;
  SandboxState& operator=(const SandboxState&) = delete;
  lua_State* get() const { return L_; }

 private:
  // Must stay declared before L_: members are initialised in this order, and lua_newstate already
  // allocates through cap_.
  MemoryCap cap_;
  lua_State* L_;
};

// Reads a boolean field of the table at the top of the stack, without metamethods.
bool BooleanField(lua_State* L, const char* key, const char* path) {
  lua_pushstring(L, key);
  const int type = lua_rawget(L, -2);
  if (type != LUA_TBOOLEAN) {
    throw std::runtime_error(std::string("\"") + path + "\" is " + (type == LUA_TNIL ? "missing" : "not a boolean"));
  }
  const bool value = lua_toboolean(L, -1) != 0;
  // Leaves the table on top again for the next field.
  lua_pop(L, 1);
  return value;
}

}  // namespace

std::string AudioSettings::FilePath() {
  return core::PathJoin(core::PathJoin(engine::Paths::PersistentFolder(), kFolder), kFileName);
}

AudioSettings AudioSettings::Read(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw core::IoError("cannot read " + path + ": " + ec.message());
  if (size > kMaxFileSize) {
    throw std::runtime_error("the file is larger than " + std::to_string(kMaxFileSize) + " bytes");
  }
  return Parse(core::ReadFileText(path));
}

AudioSettings AudioSettings::Parse(std::string_view chunk) {
  // Covers text given straight to Parse, and a file that grew after Read measured it.
  if (chunk.size() > kMaxFileSize) {
    throw std::runtime_error("the file is larger than " + std::to_string(kMaxFileSize) + " bytes");
  }
  SandboxState state;
  lua_State* L = state.get();
  // Mode "t" accepts source text only and refuses precompiled chunks.
  if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "chunk", "t") != LUA_OK) {
    throw std::runtime_error(std::string("not a valid chunk: ") + lua_tostring(L, -1));
  }
  // The empty table takes the place of the globals, so the chunk finds no library functions.
  lua_newtable(L);
  lua_setupvalue(L, -2, 1);  // the chunk's only upvalue is its environment
  // The first firing ends the run, so an endless loop cannot hang the caller.
  lua_sethook(L, &OutOfInstructions, LUA_MASKCOUNT, kInstructionBudget);
  if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
    // Null when the error value is neither a string nor a number.
    const char* message = lua_tostring(L, -1);
    throw std::runtime_error(std::string("the chunk failed: ") + (message != nullptr ? message : "non-text error"));
  }
  lua_sethook(L, nullptr, 0, 0);
  if (!lua_istable(L, -1)) throw std::runtime_error("the chunk does not return a table");
  lua_pushstring(L, "audio");
  // Raw access runs no metamethods, so no chunk code executes now that the hook is off.
  if (lua_rawget(L, -2) != LUA_TTABLE) throw std::runtime_error("\"audio\" is not a table");
  AudioSettings settings;
  settings.bgm = BooleanField(L, "bgm", "audio.bgm");
  settings.sound = BooleanField(L, "sound", "audio.sound");
  return settings;
}

}  // namespace Halvern
