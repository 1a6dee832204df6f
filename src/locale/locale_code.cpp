/*
 * Finds a language-file code by using the language number as an index into a fixed table.
 */
#include "locale/locale_code.h"

#include <array>
#include <string_view>

namespace Halvern {
namespace {

// Position carries the meaning, so entries must not be reordered: 6 is "zh-CN", 10 "en", 40
// "zh-hans".
constexpr std::array<std::string_view, 42> kCodes = {
    "af", "ar", "eu", "be", "bg", "ca", "zh-CN", "cs", "da", "nl", "en",      "et",     "fo", "fi",
    "fr", "de", "el", "he", "hu", "is", "id",    "it", "ja", "ko", "lv",      "lt",     "no", "pl",
    "pt", "ro", "ru", "hr", "sk", "sl", "es",    "sv", "th", "tr", "uk", "vi", "zh-hans", "zh-hant"};

}  // namespace

std::string LocaleCode::GetCode(SystemLanguage language) {
  if (language < 0 || static_cast<std::size_t>(language) >= kCodes.size()) return {};
  return std::string(kCodes[static_cast<std::size_t>(language)]);
}

}  // namespace Halvern
