// Picture watchers: which load an address takes, what is shown, what is given back.
#include <gtest/gtest.h>

#include <memory>

#include "mvvm/picture_watchers.h"
#include "watcher_fixture.h"

namespace Halvern::MVVM::testing {
namespace {

class PictureWatchersTest : public WatcherTest {
 public:
  void SetUp() override {
    WatcherTest::SetUp();
    coin_ = std::make_shared<engine::Sprite>("coin");
    engine::AssetStore::Add("Icons/coin", coin_);
    auto atlas = std::make_shared<engine::SpriteAtlas>("Icons");
    atlas->Add(gem_);
    atlas->Add(ruby_);
    atlas->Add(std::make_shared<engine::Texture>("banner"));
    engine::AssetStore::Add("Atlas/Icons", atlas);
    engine::AssetStore::Add("Sheet", atlas);
  }

  ImageWatcher* MakeWatcher(const std::string& atlasKey) {
    Build("Icon", [&](engine::SceneObject& o) {
      image_ = o.AddComponent<engine::Image>();
      watcher_ = o.AddComponent<ImageWatcher>();
      watcher_->Target = image_;
      watcher_->Atlas.key = atlasKey;
    });
    return watcher_;
  }

 protected:
  std::shared_ptr<engine::Sprite> coin_;
  std::shared_ptr<engine::Sprite> gem_ = std::make_shared<engine::Sprite>("gem");
  std::shared_ptr<engine::Sprite> ruby_ = std::make_shared<engine::Sprite>("ruby");
  engine::Image* image_ = nullptr;
  ImageWatcher* watcher_ = nullptr;
};

TEST_F(PictureWatchersTest, AddressOrAtlasDecidesTheLoad) {
  struct Case {
    const char* atlas;
    const char* value;
    const char* shown;  // "" when the load fails and the image keeps what it had
  };
  const Case cases[] = {
      {"", "Icons/coin", "coin"},              // no atlas: an address
      {"Atlas/Icons", "gem", "gem"},           // a name inside the atlas
      {"Atlas/Icons", "Sheet[ruby]", "ruby"},  // the bracket form is always an address
      {"", "Sheet[gem]", "gem"},
      {"Atlas/Icons", "Icons/coin", ""},       // with an atlas, a plain value is a name in it
      {"", "gem", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.atlas) + " / " + c.value);
    MakeWatcher(c.atlas)->OnModelChanged(c.value);
    EXPECT_EQ(image_->sprite, nullptr);  // completes on the next frame
    engine::App::Frame(0.02f);
    EXPECT_EQ(image_->sprite ? image_->sprite->Name() : "", c.shown);
    EXPECT_EQ(engine::PictureStore::TotalHolds(), *c.shown ? 1 : 0);
    engine::Destroy(image_->GetSceneObject());
    engine::App::Frame(0.02f);
    EXPECT_EQ(engine::PictureStore::TotalHolds(), 0);  // the watcher gave its picture back
  }
}

TEST_F(PictureWatchersTest, EmptyValueReleasesOnlyItsOwnPictureAndDisables) {
  MakeWatcher("");
  auto placed = std::make_shared<engine::Sprite>("placed");
  image_->sprite = placed;
  watcher_->OnModelChanged("");
  EXPECT_FALSE(image_->Enabled());
  EXPECT_EQ(image_->sprite, placed);  // placed in the scene: never given back
  EXPECT_EQ(engine::PictureStore::ReleaseCount(), 0);

  watcher_->OnModelChanged("Icons/coin");
  engine::App::Frame(0.02f);
  EXPECT_TRUE(image_->Enabled());
  EXPECT_EQ(image_->sprite, coin_);
  watcher_->OnModelChanged("");
  EXPECT_EQ(image_->sprite, nullptr);
  EXPECT_EQ(engine::PictureStore::ReleaseCount(), 1);
  EXPECT_EQ(engine::PictureStore::Holds(*coin_), 0);
}

TEST_F(PictureWatchersTest, OnlyTheLatestRequestIsShown) {
  MakeWatcher("Atlas/Icons");
  watcher_->OnModelChanged("gem");
  watcher_->OnModelChanged("ruby");
  engine::App::Frame(0.02f);
  EXPECT_EQ(image_->sprite, ruby_);
  EXPECT_EQ(engine::PictureStore::Holds(*gem_), 0);  // the stale completion gave its picture back
  EXPECT_EQ(engine::PictureStore::TotalHolds(), 1);

  // A load in flight when the value becomes empty never shows the image again.
  watcher_->OnModelChanged("gem");
  watcher_->OnModelChanged("");
  engine::App::Frame(0.02f);
  EXPECT_FALSE(image_->Enabled());
  EXPECT_EQ(image_->sprite, nullptr);
  EXPECT_EQ(engine::PictureStore::TotalHolds(), 0);
}

TEST_F(PictureWatchersTest, DestroyedBeforeTheLoadCompletesReleasesAndTouchesNothing) {
  MakeWatcher("");
  watcher_->OnModelChanged("Icons/coin");
  engine::Destroy(watcher_);
  engine::App::Frame(0.02f);
  EXPECT_EQ(image_->sprite, nullptr);
  EXPECT_EQ(engine::PictureStore::Holds(*coin_), 0);
  EXPECT_EQ(engine::PictureStore::ReleaseCount(), 1);
}

TEST_F(PictureWatchersTest, RawImageWatcherKeepsTheControlEnabled) {
  engine::RawImage* raw = nullptr;
  RawImageWatcher* watcher = nullptr;
  Build("Banner", [&](engine::SceneObject& o) {
    raw = o.AddComponent<engine::RawImage>();
    watcher = o.AddComponent<RawImageWatcher>();
    watcher->Target = raw;
    watcher->Atlas.key = "Atlas/Icons";
  });
  raw->SetEnabled(false);
  watcher->OnModelChanged("banner");
  engine::App::Frame(0.02f);
  ASSERT_NE(raw->texture, nullptr);
  EXPECT_EQ(raw->texture->Name(), "banner");
  EXPECT_FALSE(raw->Enabled());
  raw->SetEnabled(true);
  watcher->OnModelChanged("");
  EXPECT_TRUE(raw->Enabled());
  EXPECT_EQ(raw->texture, nullptr);
  EXPECT_EQ(engine::PictureStore::TotalHolds(), 0);
}

}  // namespace
}  // namespace Halvern::MVVM::testing
