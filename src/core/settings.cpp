/*
 * Keeps string settings in a map guarded by a reader-writer lock, with environment variables
 * taking precedence. A file is parsed into a map of its own and merged only when all of it has
 * been accepted, so a bad file leaves the stored values as they were. Get asks the environment
 * first on each call, so a value given to Set stays hidden while the matching variable exists.
 */
#include "core/settings.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "core/errors.h"
#include "core/files.h"
#include "core/json_parse.h"

namespace core {

Settings& Settings::Global() {
  static Settings settings;
  return settings;
}

void Settings::Load(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // Plain absence is acceptable, but another failure, such as a directory that may not be
    // searched, must not pass for a missing file.
    if (ec && ec != std::errc::no_such_file_or_directory) {
      throw IoError("cannot read settings file " + path.string() + ": " + ec.message());
    }
    return;
  }
  LoadText(ReadFileText(path), path.string());
}

void Settings::LoadText(std::string_view text, std::string_view source) {
  const std::string name = "settings file " + std::string(source);
  // The library's messages quote the text near the error, which may hold a secret.
  const nlohmann::json json = ParseJson<nlohmann::json>(text, name);
  if (!json.is_object()) {
    throw FormatError(name + " must hold a JSON object");
  }

  std::map<std::string, std::string, std::less<>> loaded;
  for (const auto& [key, value] : json.items()) {
    // Skipping null keeps a value from an earlier load; it does not erase it.
    if (value.is_null()) continue;
    if (value.is_string()) {
      loaded[key] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      loaded[key] = value.dump();
    } else {
      throw FormatError(name + ": value of \"" + key +
                        "\" must be a string, number or boolean");
    }
  }

  std::unique_lock lock(mutex_);
  for (auto& [key, value] : loaded) values_[key] = std::move(value);
}

std::optional<std::string> Settings::Get(std::string_view key) const {
  const std::string name = EnvironmentName(key);
  // Copied at once, because the pointer from getenv can become invalid when the environment
  // changes.
  if (const char* env = std::getenv(name.c_str())) return std::string(env);
  std::shared_lock lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  // The returned copy is made before the shared lock is released, so a writer cannot change the
  // string meanwhile.
  return found->second;
}

std::string Settings::GetOr(std::string_view key, std::string_view fallback) const {
  auto value = Get(key);
  return value ? *value : std::string(fallback);
}

void Settings::Set(std::string_view key, std::string_view value) {
  std::unique_lock lock(mutex_);
  values_.insert_or_assign(std::string(key), std::string(value));
}

void Settings::Remove(std::string_view key) {
  std::unique_lock lock(mutex_);
  auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
}

void Settings::Clear() {
  std::unique_lock lock(mutex_);
  values_.clear();
}

std::string Settings::EnvironmentName(std::string_view key) {
  std::string name = "RAVELMOOR_";
  for (char c : key) {
    // Each byte yields one character, so different keys can share a variable: "a.b" and "a_b" both
    // give RAVELMOOR_A_B.
    if (c >= 'a' && c <= 'z') {
      name.push_back(static_cast<char>(c - 'a' + 'A'));
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name.push_back(c);
    } else {
      name.push_back('_');
    }
  }
  return name;
}

}  // namespace core
