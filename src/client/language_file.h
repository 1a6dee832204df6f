// The interface texts of one language, read through the package store from "Locales/<code>.json":
// one JSON object of key -> text.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace client {

// The demo runs in English, the language every build falls back to.
inline constexpr const char* kDemoLanguage = "en";

struct LanguageFile {
  std::string path;  // logical path inside the packages
  std::map<std::string, std::string, std::less<>> texts;

  // The text of a key, or the key itself when the file has none.
  std::string Text(std::string_view key) const;
};

// "Locales/<code>.json"
std::string LanguageFilePath(std::string_view code);

// Throws BootError when the file is not in the packages (or its package was refused) or is not
// a JSON object of string texts; PackageError for a damaged package.
LanguageFile ReadLanguageFile(std::string_view code);

}  // namespace client
