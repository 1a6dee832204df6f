/*
 * Reads one language's interface texts from the packages into a sorted map, and looks them up by
 * key. Reading is strict and throws on the first bad entry, while a lookup is lenient and falls
 * back to the key.
 */
#include "client/language_file.h"

#include <nlohmann/json.hpp>

#include "client/boot_error.h"
#include "core/format.h"
#include "package/package_loader.h"

namespace client {

std::string LanguageFile::Text(std::string_view key) const {
  const auto found = texts.find(key);
  return found == texts.end() ? std::string(key) : found->second;
}

std::string LanguageFilePath(std::string_view code) { return core::FormatArgs("Locales/{0}.json", code); }

LanguageFile ReadLanguageFile(std::string_view code) {
  LanguageFile file;
  file.path = LanguageFilePath(code);
  const auto text = Halvern::PackageLoader::ReadAllText(file.path);
  if (!text) throw BootError(file.path + " is not in the bundle's packages (missing, or its package was refused)");

  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object, so
  // it ends in the same BootError as a well-formed array or number.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) throw BootError(file.path + " is not a JSON object of texts");
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) throw BootError(file.path + ": the text of \"" + key + "\" is not a string");
    file.texts.emplace(key, value.get<std::string>());
  }
  return file;
}

}  // namespace client
