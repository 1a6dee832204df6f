/*
 * Keeps the current language and its table of texts in static members shared by the whole process.
 * SetLanguage and Reload both go through Load, which reads and parses the language file completely
 * before it replaces the table, records the choice in the player settings and raises
 * OnLanguageChanged. Lookups go through Find and yield nothing until a load has succeeded.
 */
#include "locale/localization.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/log.h"
#include "core/format.h"
#include "package/package_loader.h"
#include "platform/engine/app.h"
#include "platform/engine/player_settings.h"

namespace Halvern {

core::Event<> Localization::OnLanguageChanged;
std::vector<SystemLanguage> Localization::supportedLanguageList_;
SystemLanguage Localization::language_ = kLanguageUnknown;
std::shared_ptr<const Localization::Texts> Localization::localizeDict_;

void Localization::AddSupportedLanguage(SystemLanguage language) { supportedLanguageList_.push_back(language); }

SystemLanguage Localization::PrefferedLanguage() {
  SystemLanguage language = engine::PlayerSettings::GetInt(kLanguageSetting, kLanguageUnknown);
  // The device language counts only when no choice is stored, since the stored setting defaults to
  // unknown.
  if (language == kLanguageUnknown) language = engine::App::DeviceLanguage();
  // Folded before the check, so the supported list needs only the simplified number, 40, and not
  // 6.
  if (language == kLanguageChinese) language = kLanguageChineseSimplified;

  const auto supported = [](SystemLanguage candidate) {
    return std::find(supportedLanguageList_.begin(), supportedLanguageList_.end(), candidate) !=
           supportedLanguageList_.end();
  };
  // English is the second choice and the first language added the third. With 40 and 22 supported,
  // a wish for 15 becomes 10, which is not listed either, so 40 is returned.
  if (!supported(language)) language = kLanguageEnglish;
  if (supported(language)) return language;
  if (!supportedLanguageList_.empty()) return supportedLanguageList_.front();
  Log::Error("Localization: No supported language");
  return kLanguageUnknown;
}

std::string Localization::LocalizeFile(SystemLanguage language) {
  return core::FormatArgs("Locales/{0}.json", LocaleCode::GetCode(language));
}

void Localization::SetLanguage(SystemLanguage language) {
  // Setting the current language again neither reads the file nor raises the event; Reload does
  // both.
  if (language != language_) Load(language);
}

void Localization::Reload() { Load(language_); }

bool Localization::Load(SystemLanguage language) {
  const std::string path = LocalizeFile(language);
  const std::optional<std::string> text = PackageLoader::ReadAllText(path);
  // An unreadable file leaves the table, the language and the stored setting as they were, and no
  // event is raised.
  if (!text) {
    Log::Errorf("Load localize file {0} failed", path);
    return false;
  }
  localizeDict_ = std::make_shared<const Texts>(ParseTexts(*text, path));
  language_ = language;
  engine::PlayerSettings::SetInt(kLanguageSetting, language);
  // Raised last, so that handlers looking up texts already get the new language.
  OnLanguageChanged.Raise();
  return true;
}

Localization::Texts Localization::ParseTexts(std::string_view json, std::string_view path) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& error) {
    throw LocalizationError("language file " + std::string(path) + " is not valid JSON: " + error.what());
  }
  if (!document.is_object()) throw LocalizationError("language file " + std::string(path) + " is not a JSON object");
  Texts texts;
  texts.reserve(document.size());
  for (auto& [key, value] : document.items()) {
    if (!value.is_string()) {
      throw LocalizationError("language file " + std::string(path) + ": the value of \"" + key + "\" is not a string");
    }
    texts.insert_or_assign(key, value.get_ref<std::string&>());
  }
  return texts;
}

// The pointer leads into the current table and may dangle after the next Load or Reset, so the
// callers here copy or format the text at once.
const std::string* Localization::Find(std::string_view key) {
  if (!localizeDict_) return nullptr;
  const auto found = localizeDict_->find(key);
  return found == localizeDict_->end() ? nullptr : &found->second;
}

bool Localization::TryGet(std::string_view key, std::string& value) {
  const std::string* text = Find(key);
  // A missing key leaves value untouched, so a caller can put a default there beforehand.
  if (text == nullptr) return false;
  value = *text;
  return true;
}

std::optional<std::string> Localization::Get(std::string_view key) {
  const std::string* text = Find(key);
  if (text == nullptr) return std::nullopt;
  return *text;
}

std::optional<std::string> Localization::Get(std::string_view key, std::span<const std::string> args) {
  const std::string* text = Find(key);
  if (text == nullptr) return std::nullopt;
  // Placeholders are parsed only in this overload: a malformed one, or an index beyond args,
  // throws FormatError, while the overload without args returns braces as written.
  return core::Format(*text, args);
}

// Puts the static members back to their starting state; the language stored in the player settings
// remains.
void Localization::Reset() {
  OnLanguageChanged.Clear();
  supportedLanguageList_.clear();
  language_ = kLanguageUnknown;
  localizeDict_.reset();
}

}  // namespace Halvern
