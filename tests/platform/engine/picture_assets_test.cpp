// Picture records in the asset folder: what loads, and what bad records are told.
#include <gtest/gtest.h>

#include <string>

#include "core/files.h"
#include "engine_fixture.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/paths.h"
#include "platform/engine/ui/picture_assets.h"
#include "temp_dir.h"

namespace engine::testing {
namespace {

class PictureAssetsTest : public EngineTest {
 protected:
  // The loaders are registered once per test and must outlast the store resets that LoadRecord
  // performs.
  void SetUp() override {
    EngineTest::SetUp();
    AssetStore::Reset();
    RegisterPictureLoaders();
    Paths::SetBuiltInFolder(bundle_.Str());
  }
  void TearDown() override {
    AssetStore::Reset();
    Paths::SetBuiltInFolder("");
    EngineTest::TearDown();
  }

  // One catalog entry of the type, its record written as given.
  template <typename T>
  std::shared_ptr<AssetLoad<T>> LoadRecord(const std::string& record) {
    // Each call reuses the key UI/item and the file item.json. Without a reset, the store could
    // answer with what it read for the previous record.
    AssetStore::Reset();
    core::WriteFileAtomic(bundle_.Path() / "Assets" / "catalog.json",
                          std::string(R"({"assets": [{"key": "UI/item", "type": ")") + T::kTypeName +
                              R"(", "file": "item.json"}]})");
    core::WriteFileAtomic(bundle_.Path() / "Assets" / "item.json", record);
    return AssetStore::LoadNow<T>("UI/item");
  }

  testsupport::TempDir bundle_;
};

TEST_F(PictureAssetsTest, RecordsLoadWithTheirNamesAndSizes) {
  auto sprite = LoadRecord<Sprite>(R"({"width": 64, "height": 32})");
  ASSERT_TRUE(sprite->Succeeded()) << sprite->Error();
  // The record gives no name, so the asset is called "item", which both its key and its file name
  // would yield.
  EXPECT_EQ(sprite->Result()->Name(), "item");
  EXPECT_EQ(sprite->Result()->Width(), 64);
  auto atlas = LoadRecord<SpriteAtlas>(R"({"sprites": ["coin", "gem"], "textures": ["banner"]})");
  ASSERT_TRUE(atlas->Succeeded()) << atlas->Error();
  EXPECT_NE(atlas->Result()->FindSprite("gem"), nullptr);
  // Sprites and textures are separate lists: a texture's name is not found among the sprites.
  EXPECT_EQ(atlas->Result()->FindSprite("banner"), nullptr);
  EXPECT_NE(atlas->Result()->FindTexture("banner"), nullptr);
  auto material = LoadRecord<Material>(R"({"name": "Grey"})");
  ASSERT_TRUE(material->Succeeded()) << material->Error();
  EXPECT_EQ(material->Result()->Name(), "Grey");
}

TEST_F(PictureAssetsTest, BadRecordsFailWithTheReason) {
  // The reason is a part of the expected error, not the whole text.
  struct Case {
    const char* record;
    const char* reason;
  };
  const Case cases[] = {
      {"[1, 2]", "expected a JSON object"},
      {"{\"width\": ", "expected a JSON object"},
      {R"({"width": -1})", "width must be an integer from 0 to 16384"},
      {R"({"height": 1e9})", "height must be an integer"},
      {R"({"name": ""})", "name must be a non-empty string"},
      {R"({"sprites": ["ok", 3]})", "sprites holds a non-name"},
      {R"({"textures": "banner"})", "textures must be an array"},
  };
  for (const Case& c : cases) {
    // The record's own text picks the loader: one that mentions sprites or textures is read as an
    // atlas, any other as a Sprite. A new case for a third type needs its own branch.
    const bool atlas = std::string(c.record).find("sprites") != std::string::npos ||
                       std::string(c.record).find("textures") != std::string::npos;
    const std::string error = atlas ? LoadRecord<SpriteAtlas>(c.record)->Error() : LoadRecord<Sprite>(c.record)->Error();
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.record << ": " << error;
  }
  // 2 << 20 is 2,097,152 spaces, twice the limit. Blank text is no JSON object either, so the
  // expected message shows that size is judged first.
  EXPECT_NE(LoadRecord<Sprite>(std::string(2 << 20, ' '))->Error().find("at most 1 MiB"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
