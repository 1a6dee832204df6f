// Build settings: string values by snake_case key ("hash_salt", "api_url", "content_url",
// "ca_file", ...) loaded from the bundle's settings.json. Each key can be overridden by the
// environment variable RAVELMOOR_<KEY in upper case> (a variable that is set wins, even when
// empty). Values may be secrets: nothing here logs or prints them, and error messages never
// quote file content.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace core {

class Settings {
 public:
  // The process-wide settings the client and tools read.
  static Settings& Global();

  // Merges the keys of a JSON object file (later loads win). String values are taken as they
  // are, numbers and booleans as their JSON text, null entries are skipped. A missing file adds
  // nothing; an unreadable file throws IoError, a malformed one FormatError naming the file.
  void Load(const std::filesystem::path& path);
  // The same for a file's text already in memory; `source` names it in errors.
  void LoadText(std::string_view text, std::string_view source);

  std::optional<std::string> Get(std::string_view key) const;
  std::string GetOr(std::string_view key, std::string_view fallback) const;

  // For tests and tools: sets or removes a value (the environment still overrides it).
  void Set(std::string_view key, std::string_view value);
  void Remove(std::string_view key);
  void Clear();

  // "hash_salt" -> "RAVELMOOR_HASH_SALT"; characters other than letters and digits become '_'.
  static std::string EnvironmentName(std::string_view key);

 private:
  mutable std::shared_mutex mutex_;
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace core
