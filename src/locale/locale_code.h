// Language numbers (the engine's numbering, 0 Afrikaans … 41 Chinese (Traditional), 42 unknown)
// and their language-file codes.
#pragma once

#include <cstdint>
#include <string>

namespace Halvern {

// A language number; stored as a 32-bit integer in settings.
using SystemLanguage = std::int32_t;

inline constexpr SystemLanguage kLanguageChinese = 6;
inline constexpr SystemLanguage kLanguageEnglish = 10;
inline constexpr SystemLanguage kLanguageChineseSimplified = 40;
inline constexpr SystemLanguage kLanguageUnknown = 42;

class LocaleCode {
 public:
  LocaleCode() = delete;

  // The code of a language number ("en" for 10); the empty string for 42, any number above it
  // and negative numbers.
  static std::string GetCode(SystemLanguage language);
};

}  // namespace Halvern
