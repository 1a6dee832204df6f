// Card pictures: loads shown in request order, stale and orphaned loads given back unseen, and
// the held picture given back when replaced, cleared or destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "battle/hud/tower_card_item.h"
#include "hud_fixture.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/ui/picture_assets.h"

using engine::PictureStore;
using engine::SceneObject;

namespace {

// Registers two single pictures and an atlas holding a third, then builds one card that draws into
// its own renderer. The archer and mage pointers are kept so the tests can ask the store how often
// each picture is held.
class TowerCardItemTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    archer_ = std::make_shared<engine::Sprite>("archer");
    mage_ = std::make_shared<engine::Sprite>("mage");
    engine::AssetStore::Add("card_archer", archer_);
    engine::AssetStore::Add("card_mage", mage_);
    auto atlas = std::make_shared<engine::SpriteAtlas>("cards");
    atlas->Add(std::make_shared<engine::Sprite>("cannon"));
    engine::AssetStore::Add("atlas/cards", atlas);
    SceneObject* object = SceneObject::Create("Card");
    renderer_ = object->AddComponent<engine::SpriteRenderer>();
    item_ = object->AddComponent<TowerCardItem>();
    item_->Target = renderer_;
  }
  // Requested pictures arrive during a frame, so a test checks before this call for the old state
  // and after it for the new one.
  void Frame() { engine::App::Frame(0.02f); }

  std::shared_ptr<engine::Sprite> archer_;
  std::shared_ptr<engine::Sprite> mage_;
  engine::SpriteRenderer* renderer_ = nullptr;
  TowerCardItem* item_ = nullptr;
};

TEST_F(TowerCardItemTest, EachNewPictureReplacesAndGivesBackTheLast) {
  item_->OnModelChanged("card_archer");
  EXPECT_EQ(renderer_->sprite, "");
  Frame();
  EXPECT_EQ(renderer_->sprite, "card_archer");
  EXPECT_TRUE(renderer_->Enabled());
  EXPECT_TRUE(item_->ShouldRelease());
  EXPECT_EQ(item_->Picture(), archer_);
  EXPECT_EQ(PictureStore::Holds(*archer_), 1);

  item_->OnModelChanged("card_mage");
  EXPECT_EQ(PictureStore::Holds(*archer_), 1) << "held until the next one arrives";
  Frame();
  EXPECT_EQ(renderer_->sprite, "card_mage");
  EXPECT_EQ(PictureStore::Holds(*archer_), 0);
  EXPECT_EQ(PictureStore::Holds(*mage_), 1);

  // Clearing needs no frame: the renderer goes off and the mage's hold is returned within the
  // call.
  item_->OnModelChanged("");
  EXPECT_FALSE(renderer_->Enabled());
  EXPECT_EQ(renderer_->sprite, "");
  EXPECT_EQ(item_->Picture(), nullptr);
  EXPECT_EQ(PictureStore::TotalHolds(), 0);
}

TEST_F(TowerCardItemTest, OnlyTheLatestRequestIsShown) {
  // Both loads are pending when the frame runs, so the archer arrives already out of date and must
  // not keep a hold.
  item_->OnModelChanged("card_archer");
  item_->OnModelChanged("card_mage");
  Frame();
  EXPECT_EQ(renderer_->sprite, "card_mage");
  EXPECT_EQ(PictureStore::Holds(*archer_), 0);
  EXPECT_EQ(PictureStore::Holds(*mage_), 1);

  // A clear after a request: the late picture is given back and the card stays empty.
  item_->OnModelChanged("card_archer");
  item_->OnModelChanged("");
  Frame();
  EXPECT_EQ(renderer_->sprite, "");
  EXPECT_FALSE(renderer_->Enabled());
  EXPECT_EQ(PictureStore::TotalHolds(), 0);
}

TEST_F(TowerCardItemTest, ADestroyedCardGivesBackWhatItHeldAndWhatArrivesLater) {
  item_->OnModelChanged("card_archer");
  Frame();
  item_->OnModelChanged("card_mage");
  // At this point the card holds the archer and still waits for the mage, so both ways of giving
  // back are exercised.
  engine::Destroy(item_->GetSceneObject());
  Frame();
  Frame();
  EXPECT_EQ(PictureStore::TotalHolds(), 0);
  // Zero holds would also be seen if the mage had never been loaded; two releases show that it was
  // taken and given back, as the archer was.
  EXPECT_EQ(PictureStore::ReleaseCount(), 2);
}

TEST_F(TowerCardItemTest, AFailedLoadChangesNothingAndAtlasPicturesAreNamedInside) {
  item_->OnModelChanged("card_archer");
  Frame();
  // No asset was added under this name, so the load fails and the archer stays both shown and
  // held.
  item_->OnModelChanged("card_nobody");
  Frame();
  EXPECT_EQ(item_->Picture(), archer_);
  EXPECT_EQ(PictureStore::Holds(*archer_), 1);

  // With an atlas key set, the model name is looked up inside that atlas. The renderer then shows
  // the combined name, while the sprite itself is still called cannon.
  item_->Atlas.key = "atlas/cards";
  item_->OnModelChanged("cannon");
  Frame();
  EXPECT_EQ(renderer_->sprite, "atlas/cards[cannon]");
  EXPECT_EQ(item_->Picture()->Name(), "cannon");
  EXPECT_EQ(PictureStore::Holds(*archer_), 0);
}

}  // namespace
