/*
 * Checks how a language number becomes a file name, how the preferred language is chosen, and how
 * a language file is loaded, looked up and parsed. SetLanguage is the centre: it reads the file
 * named by the language's code and, on success, replaces the texts, stores the choice in the
 * player settings and raises OnLanguageChanged. On failure the earlier language stays in force.
 * The fixture-based tests share the static Localization state, which LocaleTest resets around each
 * of them, while the tests of codes, device language and parsing run without that fixture.
 */
#include "locale/localization.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/settings.h"
#include "locale/locale_code.h"
#include "locale_fixture.h"

namespace {

using Halvern::LocaleCode;
using Halvern::Localization;
using Halvern::SystemLanguage;
using localetest::LocaleTest;

// Numbers without a code, such as 42, 43 and -1, give an empty string instead of an error.
// LocalizeFile does not check for that, so 42 yields the path "Locales/.json". The tests below
// also use 42 as the value for no language.
TEST(LocaleCodeTest, MapsLanguageNumbersToFileCodes) {
  const std::vector<std::pair<SystemLanguage, std::string>> cases = {
      {0, "af"},       {6, "zh-CN"},    {10, "en"}, {15, "de"}, {31, "hr"}, {39, "vi"},
      {40, "zh-hans"}, {41, "zh-hant"}, {42, ""},   {43, ""},   {-1, ""}};
  for (const auto& [language, code] : cases) EXPECT_EQ(LocaleCode::GetCode(language), code) << language;
  EXPECT_EQ(Localization::LocalizeFile(10), "Locales/en.json");
  EXPECT_EQ(Localization::LocalizeFile(42), "Locales/.json");
}

// A stored choice takes the place of the device language rather than merely coming before it. With
// 14 stored but only 15 and 10 supported, the result is English, although the device language 15
// is in the list. The first row shows the Chinese mapping: device 6 is not listed, yet 40 is
// chosen.
TEST_F(LocaleTest, PrefferedLanguageFollowsStoredChoiceDeviceEnglishThenFirstSupported) {
  struct Case {
    std::optional<SystemLanguage> stored;
    SystemLanguage device;
    std::vector<SystemLanguage> supported;
    SystemLanguage expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, 6, {40, 10}, 40},   // Chinese counts as Chinese (Simplified)
      {std::nullopt, 15, {22, 10}, 10},  // German unsupported: English
      {std::nullopt, 15, {22}, 22},      // neither: the first supported
      {std::nullopt, 15, {15, 10}, 15},
      {14, 15, {14, 15}, 14},            // the stored choice beats the device
      {14, 15, {15, 10, 10}, 10},        // a stored choice no longer supported falls back
      {42, 34, {34}, 34},                // a stored 42 means no choice
  };
  for (const Case& c : cases) {
    // Supported languages add up across calls, so without a reset each row would also see the
    // languages of the rows before it.
    Localization::Reset();
    engine::PlayerSettings::DeleteAll();
    if (c.stored) engine::PlayerSettings::SetInt("Language", *c.stored);
    engine::App::SetDeviceLanguage(c.device);
    for (SystemLanguage language : c.supported) Localization::AddSupportedLanguage(language);
    EXPECT_EQ(Localization::PrefferedLanguage(), c.expected) << "device " << c.device;
  }
  // Falling back is normal and logs nothing; the error below belongs to the empty list alone.
  EXPECT_TRUE(errors_->lines.empty());

  // With no supported language at all the call still returns, giving 42 and logging one error.
  Localization::Reset();
  EXPECT_EQ(Localization::PrefferedLanguage(), 42);
  ASSERT_EQ(errors_->lines.size(), 1u);
  EXPECT_NE(errors_->lines[0].find("Localization: No supported language"), std::string::npos);
}

// The event follows loads, not calls: setting 10 twice raises it once, Reload raises it again for
// the same language, and switching to 15 makes three.
TEST_F(LocaleTest, LoadingStoresTheChoiceAndRaisesTheEventOnlyOnChange) {
  int raised = 0;
  Localization::OnLanguageChanged.Add([&] { ++raised; });
  EXPECT_FALSE(Localization::Ready());
  EXPECT_EQ(Localization::Language(), 42);

  Localization::SetLanguage(10);
  EXPECT_TRUE(Localization::Ready());
  EXPECT_EQ(Localization::Get("plain"), "Hello");
  EXPECT_EQ(engine::PlayerSettings::GetInt("Language"), 10);
  EXPECT_EQ(raised, 1);

  Localization::SetLanguage(10);
  EXPECT_EQ(raised, 1);
  Localization::Reload();
  EXPECT_EQ(raised, 2);

  Localization::SetLanguage(15);
  EXPECT_EQ(Localization::Get("plain"), "Guten Tag");
  // A load replaces the texts instead of merging them, so the English "pair" does not shine
  // through in German.
  EXPECT_EQ(Localization::Get("pair"), std::nullopt);
  EXPECT_EQ(engine::PlayerSettings::GetInt("Language"), 15);
  EXPECT_EQ(raised, 3);
}

// The two failures reach the caller differently: a missing file is logged and the call returns,
// while a file that does not parse throws. In both cases the language, the texts and the stored
// choice must stay as they were, so none of them may change before the new file has been read and
// parsed.
TEST_F(LocaleTest, MissingOrBadFileKeepsThePreviousLanguage) {
  Localization::SetLanguage(10);
  int raised = 0;
  // Added after the English load, so the count covers just the two failing attempts.
  Localization::OnLanguageChanged.Add([&] { ++raised; });

  Localization::SetLanguage(22);  // no Japanese file
  ASSERT_EQ(errors_->lines.size(), 1u);
  EXPECT_NE(errors_->lines[0].find("Load localize file Locales/ja.json failed"), std::string::npos);

  // French maps a key to an object: an error to the caller.
  EXPECT_THROW(Localization::SetLanguage(14), Halvern::LocalizationError);
  EXPECT_EQ(Localization::Language(), 10);
  EXPECT_EQ(Localization::Get("plain"), "Hello");
  EXPECT_EQ(engine::PlayerSettings::GetInt("Language"), 10);
  EXPECT_EQ(raised, 0);
}

// A failed TryGet leaves the output string alone, and Get reports a missing text as nullopt, with
// or without arguments. Arguments that do not fit are another matter: "pair" needs {1}, a single
// argument fills only {0}, and Get throws.
TEST_F(LocaleTest, LookupsBeforeAndAfterLoad) {
  std::string value = "untouched";
  const std::vector<std::string> args = {"12"};
  EXPECT_FALSE(Localization::TryGet("greet", value));
  EXPECT_EQ(value, "untouched");
  EXPECT_EQ(Localization::Get("greet"), std::nullopt);
  EXPECT_EQ(Localization::Get("greet", args), std::nullopt);

  Localization::SetLanguage(10);
  EXPECT_TRUE(Localization::TryGet("greet", value));
  EXPECT_EQ(value, "Hi {0}");
  EXPECT_EQ(Localization::Get("greet", args), "Hi 12");
  EXPECT_EQ(Localization::Get("nope", args), std::nullopt);
  EXPECT_THROW(Localization::Get("pair", args), core::FormatError);
}

// A language set in code wins over the build setting, even while that setting is still present.
// The environment variable is cleared first so that the machine running the test cannot decide the
// result.
TEST(DeviceLanguageTest, ComesFromCodeThenBuildSettingThenEnglish) {
  engine::App::Reset();
  ::unsetenv("RAVELMOOR_DEVICE_LANGUAGE");
  EXPECT_EQ(engine::App::DeviceLanguage(), 10);
  core::Settings::Global().Set("device_language", "15");
  EXPECT_EQ(engine::App::DeviceLanguage(), 15);
  // The setting must be a number as a whole: "15x" is not read as 15 but falls through to English.
  core::Settings::Global().Set("device_language", "15x");
  EXPECT_EQ(engine::App::DeviceLanguage(), 10);
  engine::App::SetDeviceLanguage(22);
  EXPECT_EQ(engine::App::DeviceLanguage(), 22);
  // Both the settings and the app outlive this test, which has no fixture to clean up after it.
  core::Settings::Global().Remove("device_language");
  engine::App::Reset();
}

// The bad inputs cover an empty text, other JSON types at the top, values that are not strings,
// and objects cut off before their closing brace. One bad value rejects the whole file.
TEST(LocalizationParseTest, RejectsAnythingButAnObjectOfStrings) {
  const std::vector<std::string> bad = {"", "[]", "\"text\"", R"({"a":1})", R"({"a":null})", R"({"a":"x")", "{"};
  for (const std::string& json : bad) {
    EXPECT_THROW(Localization::ParseTexts(json, "Locales/xx.json"), Halvern::LocalizationError) << json;
  }
  // The raw string hands the escape to the parser unchanged, and it comes out as the two UTF-8
  // bytes C3 A9. Placeholders such as {0} pass through untouched, since filling them is left to
  // the lookup.
  const auto texts = Localization::ParseTexts(R"({"a":"x","b":"{0} \u00e9"})", "Locales/xx.json");
  EXPECT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts.at("b"), "{0} \xC3\xA9");
}

}  // namespace
