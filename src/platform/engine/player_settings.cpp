/*
 * Keeps one process-wide JSON object in memory and mirrors it to disk. Getters pass through Lookup
 * and single-key setters through Change; both take the store's mutex and then call Values, which
 * loads the file again when the persistent folder's path has changed. Changes end in
 * WriteReported, which turns a failure into a console message, while Save calls Write directly so
 * that the failure reaches its caller.
 */
#include "platform/engine/player_settings.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/errors.h"
#include "core/files.h"
#include "platform/engine/console.h"
#include "platform/engine/paths.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The mutex is not recursive: Values, Write and WriteReported expect the caller to hold it and
// must not lock it themselves.
struct Store {
  std::mutex mutex;
  std::string loadedFrom;  // the file the values came from; empty before the first load
  Json values = Json::object();
  // True while values holds a change that has not reached the file named by loadedFrom.
  bool dirty = false;
};

Store& State() {
  static Store store;
  return store;
}

std::string CurrentFile() { return core::PathJoin(Paths::PersistentFolder(), PlayerSettings::kFileName); }

// The error_code overload of rename does not throw, so a failed rename only alters the warning. An
// earlier .bad file is replaced.
void SetAside(const std::string& file, const std::string& why) {
  std::string bad = file + ".bad";
  std::error_code ec;
  std::filesystem::rename(file, bad, ec);
  ConsoleWrite(ConsoleType::Warning, "Player settings file " + file + " is unreadable (" + why +
                                         "); starting with empty settings" +
                                         (ec ? std::string(", and it could not be set aside: ") + ec.message()
                                             : ", the old file is kept as " + bad));
}

void Write(Store& s) {
  core::WriteFileAtomic(s.loadedFrom, s.values.dump(2) + "\n");
  // Cleared only once the write has returned; an exception above leaves the flag set, so the
  // change still counts as unsaved.
  s.dirty = false;
}

// For changes that cannot report failure to their caller: the value stays in memory, dirty.
void WriteReported(Store& s) {
  try {
    Write(s);
  } catch (const std::exception& e) {
    ConsoleWrite(ConsoleType::Error, std::string("Player settings could not be saved: ") + e.what());
  }
}

// Called with the lock held: makes sure the values belong to the current persistent folder.
Json& Values(Store& s) {
  std::string file = CurrentFile();
  if (file == s.loadedFrom) return s.values;
  // Has to run before loadedFrom changes, because Write takes its path from there.
  if (s.dirty) WriteReported(s);  // last try for changes still owed to the previous folder
  // Recorded before the read, so a missing or broken file is tried once per folder and not at
  // every call.
  s.loadedFrom = file;
  s.values = Json::object();
  s.dirty = false;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return s.values;
  try {
    // Parsed into a local first: if this throws, s.values is still the empty object assigned
    // above.
    Json parsed = Json::parse(core::ReadFileText(file));
    if (parsed.is_object()) {
      s.values = std::move(parsed);
    } else {
      SetAside(file, "not a JSON object");
    }
  } catch (const Json::exception& e) {
    SetAside(file, e.what());
  } catch (const core::IoError& e) {
    ConsoleWrite(ConsoleType::Error, std::string("Player settings could not be read: ") + e.what());
  }
  return s.values;
}

// JSON text must be UTF-8; refusing bad text here keeps one bad value from blocking every later
// write of the file.
void RequireUtf8(std::string_view text, std::string_view what) {
  // dump() in its default strict mode throws type_error for invalid UTF-8, so serialising a
  // throwaway value serves as the check.
  try {
    (void)Json(std::string(text)).dump();
  } catch (const Json::type_error&) {
    throw std::invalid_argument("player setting " + std::string(what) + " is not valid UTF-8 text");
  }
}

// A null value means "remove the key". The key is checked before the lock is taken, so a refused
// key leaves the store untouched.
void Change(std::string_view key, Json value) {
  RequireUtf8(key, "key");
  Store& s = State();
  std::lock_guard lock(s.mutex);
  Json& values = Values(s);
  if (value.is_null()) {
    // erase returns the number of entries removed; with nothing removed there is nothing to write.
    if (values.erase(std::string(key)) == 0) return;
  } else {
    values[std::string(key)] = std::move(value);
  }
  s.dirty = true;
  WriteReported(s);
}

// Calls read with the entry, or with null for a missing key, while the lock is held. The reader
// must therefore not call back into PlayerSettings, and it returns a copy because the entry may
// change once the lock is released.
template <typename Read>
auto Lookup(std::string_view key, Read read) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  Json& values = Values(s);
  auto it = values.find(std::string(key));
  return read(it == values.end() ? nullptr : &*it);
}

}  // namespace

bool PlayerSettings::HasKey(std::string_view key) {
  return Lookup(key, [](const Json* v) { return v != nullptr; });
}

std::string PlayerSettings::GetString(std::string_view key, std::string_view fallback) {
  return Lookup(key, [&](const Json* v) {
    return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(fallback);
  });
}

int PlayerSettings::GetInt(std::string_view key, int fallback) {
  return Lookup(key, [&](const Json* v) {
    if (v == nullptr || !v->is_number_integer()) return fallback;
    // A hand-edited file may hold numbers beyond int; clamp them.
    if (v->is_number_unsigned()) {
      // The parser stores non-negative integers as unsigned: 3000000000 in the file arrives here
      // and gives 2147483647.
      auto u = v->get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                              : static_cast<int>(u);
    }
    // Signed values are negative numbers from the file and those stored by SetInt; -3000000000
    // gives -2147483648.
    auto i = v->get<std::int64_t>();
    if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(i);
  });
}

float PlayerSettings::GetFloat(std::string_view key, float fallback) {
  return Lookup(key, [&](const Json* v) { return v != nullptr && v->is_number() ? v->get<float>() : fallback; });
}

void PlayerSettings::SetString(std::string_view key, std::string_view value) {
  RequireUtf8(value, "value");
  Change(key, Json(std::string(value)));
}

void PlayerSettings::SetInt(std::string_view key, int value) { Change(key, Json(value)); }

void PlayerSettings::SetFloat(std::string_view key, float value) {
  // The JSON library would write NaN or infinity as null, and the number would be lost at the next
  // load.
  if (!std::isfinite(value)) throw std::invalid_argument("player setting '" + std::string(key) + "' must be a finite number");
  Change(key, Json(value));
}

// A default-constructed Json is null, which Change takes as a removal.
void PlayerSettings::DeleteKey(std::string_view key) { Change(key, Json()); }

void PlayerSettings::DeleteAll() {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  Json& values = Values(s);
  if (values.empty()) return;
  values = Json::object();
  s.dirty = true;
  WriteReported(s);
}

void PlayerSettings::Save() {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  // Called for its side effect: after a folder change it tries to write pending changes to the old
  // file and clears dirty, leaving nothing to write below.
  Values(s);
  if (s.dirty) Write(s);
}

std::string PlayerSettings::FilePath() { return CurrentFile(); }

}  // namespace engine
