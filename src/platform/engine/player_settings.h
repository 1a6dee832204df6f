// Persistent key-value settings: a JSON object in "player_settings.json" under the persistent
// folder (Paths::PersistentFolder). Every change is written at once, atomically (temporary
// file, flush, rename), so a crash never leaves a half-written file. Values are strings,
// integers or floats; a getter returns the fallback for a missing key or a value of another
// kind. Entries of other kinds in the file are kept as they are.
//
// The file is read on first use and again whenever the persistent folder changes. A file that
// is not a JSON object is set aside as "player_settings.json.bad" (with a console warning) and
// the settings start empty. A failed write leaves the value in memory, reports a console error
// and is retried by the next change or Save(). Safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class PlayerSettings {
 public:
  static constexpr std::string_view kFileName = "player_settings.json";

  PlayerSettings() = delete;

  static bool HasKey(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static int GetInt(std::string_view key, int fallback = 0);
  // Integers read as floats too.
  static float GetFloat(std::string_view key, float fallback = 0);

  // Keys and text values must be valid UTF-8 (std::invalid_argument otherwise).
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  // Non-finite values are refused with std::invalid_argument (JSON has no such numbers).
  static void SetFloat(std::string_view key, float value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes pending changes; throws core::IoError when the file cannot be written.
  static void Save();
  // The file the settings live in now.
  static std::string FilePath();
};

}  // namespace engine
