#include "locale/localize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale/localization.h"
#include "locale_fixture.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/graphic.h"

namespace {

using Halvern::Localization;
using Halvern::Localize;

// No target is assigned here: the component finds its label on the scene object they share.
class LocalizeTest : public localetest::LocaleTest {
 protected:
  void SetUp() override {
    LocaleTest::SetUp();
    object_ = engine::SceneObject::Create("Title");
    label_ = object_->AddComponent<engine::Text>();
    localize_ = object_->AddComponent<Localize>();
  }
  void TearDown() override {
    engine::Destroy(object_);
    LocaleTest::TearDown();
  }

  engine::SceneObject* object_ = nullptr;
  engine::Text* label_ = nullptr;
  Localize* localize_ = nullptr;
};

// The key set before any language is loaded is remembered, so the language change alone fills the
// label. An empty argument list acts like none at all and leaves {0} visible. An unknown key
// appears in brackets and an empty one as "[UNKNOWN]", and neither logs an error.
TEST_F(LocalizeTest, ShowsKeyedTextsWithArguments) {
  localize_->SetKey("greet");
  EXPECT_EQ(label_->text, "");  // no language yet

  Localization::SetLanguage(10);
  EXPECT_EQ(label_->text, "Hi {0}");
  struct Case {
    std::string key;
    Localize::Arguments args;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"greet", std::vector<std::string>{"12"}, "Hi 12"},
      {"greet", std::vector<std::string>{}, "Hi {0}"},
      {"greet", std::nullopt, "Hi {0}"},
      {"nope", std::vector<std::string>{"12"}, "[nope]"},
      {"", std::nullopt, "[UNKNOWN]"},
  };
  for (const Case& c : cases) {
    localize_->Format(c.key, c.args);
    EXPECT_EQ(label_->text, c.shown) << c.key;
  }
  EXPECT_TRUE(errors_->lines.empty());
}

// Surplus arguments are fine: "pair" uses only {1}, so "12" is ignored and "x" is shown. With one
// argument {1} has no value, so the unfilled text appears in red and one error names the key and
// the arguments.
TEST_F(LocalizeTest, ArgumentsThatDoNotFitShowRedAndLog) {
  Localization::SetLanguage(10);
  localize_->Format("pair", std::vector<std::string>{"12", "x"});
  EXPECT_EQ(label_->text, "Hi x");
  localize_->SetArgs(std::vector<std::string>{"12"});
  EXPECT_EQ(label_->text, "<color=red>Hi {1}</color>");
  ASSERT_EQ(errors_->lines.size(), 1u);
  EXPECT_NE(errors_->lines[0].find("[Localize] Format Key=pair With Args=[12] Failed"), std::string::npos);

  // The same arguments again still refresh.
  label_->text = "stale";
  localize_->SetArgs(localize_->Args());
  EXPECT_EQ(label_->text, "<color=red>Hi {1}</color>");
}

TEST_F(LocalizeTest, FollowsLanguageChangesWhileEnabledAndCatchesUpOnEnable) {
  Localization::SetLanguage(10);
  localize_->Format("greet", std::vector<std::string>{"12"});
  Localization::SetLanguage(15);
  EXPECT_EQ(label_->text, "Hallo 12");

  // While disabled the component ignores the change to English and keeps "Hallo 12". Enabling it
  // refreshes with the key and arguments it still holds, giving "Hi 12".
  localize_->SetEnabled(false);
  Localization::SetLanguage(10);
  EXPECT_EQ(label_->text, "Hallo 12");
  localize_->SetEnabled(true);
  EXPECT_EQ(label_->text, "Hi 12");

  // Setting the same key does not refresh; a new key does.
  label_->text = "stale";
  localize_->SetKey("greet");
  EXPECT_EQ(label_->text, "stale");
  localize_->SetKey("plain");
  EXPECT_EQ(label_->text, "Hello");
}

}  // namespace
