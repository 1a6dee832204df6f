// LocalizeWatcher and LocalizeArgsWatcher driving a Localize component from model values, as the
// view-binding dispatch hands them over.
#include "locale/localize_watchers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale/localization.h"
#include "locale/localize.h"
#include "locale_fixture.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/graphic.h"

namespace {

using Halvern::LocalizeArgsWatcher;
using Halvern::LocalizeWatcher;
using Halvern::MVVM::ModelStrings;

// English is loaded before the components exist, so a model value shows on the label at once. Both
// watchers drive the same Localize: one can write key and arguments, the other writes arguments
// alone.
class LocalizeWatchersTest : public localetest::LocaleTest {
 protected:
  void SetUp() override {
    LocaleTest::SetUp();
    Halvern::Localization::SetLanguage(Halvern::kLanguageEnglish);
    engine::SceneObject* object = engine::SceneObject::Create("Title");
    label_ = object->AddComponent<engine::Text>();
    localize_ = object->AddComponent<Halvern::Localize>();
    keys_ = object->AddComponent<LocalizeWatcher>();
    args_ = object->AddComponent<LocalizeArgsWatcher>();
    keys_->Target = localize_;
    args_->Target = localize_;
  }

  engine::Text* label_ = nullptr;
  Halvern::Localize* localize_ = nullptr;
  LocalizeWatcher* keys_ = nullptr;
  LocalizeArgsWatcher* args_ = nullptr;
};

// For the key watcher a plain string is a key, and in a list the first entry is the key and the
// rest are its arguments, so {"greet", "12"} gives "Hi 12". For the arguments watcher the value
// holds arguments throughout: a number or a string becomes a single one, and a list is taken
// whole.
TEST_F(LocalizeWatchersTest, KeysAndArgumentsFromEveryModelForm) {
  keys_->OnModelChanged(std::string("plain"));
  EXPECT_EQ(label_->text, "Hello");
  keys_->OnModelChanged(ModelStrings{{"greet", "12"}});
  EXPECT_EQ(label_->text, "Hi 12");
  EXPECT_EQ(localize_->Args(), (std::vector<std::string>{"12"}));
  keys_->OnModelChanged(ModelStrings{});  // no strings: nothing changes
  EXPECT_EQ(label_->text, "Hi 12");
  keys_->OnModelChanged(ModelStrings{{"plain"}});
  EXPECT_EQ(label_->text, "Hello");

  // The arguments watcher leaves the key alone, so a text with a placeholder has to be selected
  // first; "plain" would show no difference.
  localize_->SetKey("greet");
  args_->OnModelChanged(7);
  EXPECT_EQ(label_->text, "Hi 7");
  args_->OnModelChanged(std::string("you"));
  EXPECT_EQ(label_->text, "Hi you");
  args_->OnModelChanged(ModelStrings{{"a", "b"}});
  EXPECT_EQ(label_->text, "Hi a");
  // All arguments are kept, even though "greet" uses just the first.
  EXPECT_EQ(localize_->Args(), (std::vector<std::string>{"a", "b"}));
}

// The same key with new arguments refreshes: the key is written even when it is unchanged.
TEST_F(LocalizeWatchersTest, ATableWithTheSameKeyStillRefreshes) {
  keys_->OnModelChanged(ModelStrings{{"greet", "1"}});
  // Marks the label so that a refresh can be seen. SetKey skips an unchanged key, so a watcher
  // relying on it alone could leave this text standing.
  label_->text = "overwritten";
  keys_->OnModelChanged(ModelStrings{{"greet", "1"}});
  EXPECT_EQ(label_->text, "Hi 1");
}

}  // namespace
