// Localization: the current language, its texts and the language-change event.
//
// Each language has one file in the content packages, "Locales/<code>.json": a JSON object whose
// values are all strings. The player's choice is stored in the persistent setting "Language"
// (the number of the language last loaded successfully). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/event.h"
#include "locale/locale_code.h"

namespace Halvern {

// A language file that is not a JSON object of strings.
class LocalizationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Localization {
 public:
  // Looked up by string_view without building a key string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Texts = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

  static constexpr std::string_view kLanguageSetting = "Language";

  Localization() = delete;

  // Raised after every successful load.
  static core::Event<> OnLanguageChanged;

  static bool Ready() { return localizeDict_ != nullptr; }

  static void AddSupportedLanguage(SystemLanguage language);
  static const std::vector<SystemLanguage>& SupportedLanguages() { return supportedLanguageList_; }

  // The stored choice, else the device language, else English, else the first supported one;
  // 42 (with an error line) when nothing is supported. Chinese counts as Chinese (Simplified).
  static SystemLanguage PrefferedLanguage();

  static std::string LocalizeFile(SystemLanguage language);

  static SystemLanguage Language() { return language_; }
  // Loads the language unless it is the current one already.
  static void SetLanguage(SystemLanguage language);
  static void Reload();

  // Texts of the loaded language; 0 before the first load.
  static std::size_t TextCount() { return localizeDict_ ? localizeDict_->size() : 0; }

  static bool TryGet(std::string_view key, std::string& value);
  // None when the key is missing or no language is loaded.
  static std::optional<std::string> Get(std::string_view key);
  // The text with its placeholders filled; throws core::FormatError when they do not fit args.
  static std::optional<std::string> Get(std::string_view key, std::span<const std::string> args);

  // The texts of a language file; throws LocalizationError naming the path when it is not a
  // JSON object of strings.
  static Texts ParseTexts(std::string_view json, std::string_view path);

  // Forgets the loaded language, the supported list and every listener (tests, restarts).
  static void Reset();

 private:
  // False when the language file is missing (logged); throws LocalizationError for a bad one.
  static bool Load(SystemLanguage language);
  static const std::string* Find(std::string_view key);

  static std::vector<SystemLanguage> supportedLanguageList_;
  static SystemLanguage language_;
  static std::shared_ptr<const Texts> localizeDict_;
};

}  // namespace Halvern
