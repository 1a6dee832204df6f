/*
 * Exercises the asset store from catalog text on disk to loaded objects. Each test writes a
 * catalog and record files into a temporary built-in folder, or adds assets in code, then starts
 * loads by key or label and runs a frame so that they complete. Results are compared by pointer
 * where identity matters, and errors by a fragment of their text. Object templates are stored and
 * loaded the same way, then used to create scene objects. The store and the folder setting are
 * static, so the fixture resets both around every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files.h"
#include "engine_fixture.h"
#include "platform/engine/asset_reference.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/object_template.h"
#include "platform/engine/paths.h"
#include "temp_dir.h"

namespace engine::testing {
namespace {

using testsupport::TempDir;

// Marks what it saw in OnCreate, to show that template builders run before it.
class Marker : public Component {
  ENGINE_OBJECT_TYPE(Marker, Component, "Test.Marker")

 public:
  int value = 0;
  // Starts at -1, which is neither the default of value nor the 7 set by a builder, so a test can
  // tell an OnCreate that never ran from one that ran too early.
  int valueAtCreate = -1;

 protected:
  void OnCreate() override { valueAtCreate = value; }
};

// An asset kind the store has no built-in loader for.
class Sprite final : public Asset {
 public:
  static constexpr const char* kTypeName = "Test.Sprite";
  explicit Sprite(std::string name) : Asset(kTypeName, std::move(name)) {}
};

class AssetStoreTest : public EngineTest {
 protected:
  // The engine is set up first and torn down last. The store is reset before the folder changes,
  // so nothing loaded by an earlier test can answer for this one.
  void SetUp() override {
    EngineTest::SetUp();
    AssetStore::Reset();
    Paths::SetBuiltInFolder(bundle_.Str());
  }
  void TearDown() override {
    AssetStore::Reset();
    // The setting must stop pointing at bundle_ here, because the temporary folder is destroyed
    // with the fixture object after TearDown.
    Paths::SetBuiltInFolder("");
    EngineTest::TearDown();
  }

  void WriteAsset(const std::string& file, const std::string& text) {
    // No test creates Assets or its subfolders beforehand, so this relies on the write creating
    // parent folders.
    core::WriteFileAtomic(bundle_.Path() / "Assets" / file, text);
  }
  // The argument is the inside of the JSON array: one or more records separated by commas.
  void WriteCatalog(const std::string& assets) { WriteAsset("catalog.json", R"({"assets": [)" + assets + "]}"); }

  // Writes the catalog of three clips used by most tests.
  void WriteThreeClips() {
    // The records differ on purpose: Theme and Boss share a label, Boss has a second one, and
    // Click has none. Only the Boss record file carries a name.
    WriteCatalog(R"({"key": "Audio/Theme", "type": "AudioClip", "file": "audio/theme.json", "labels": ["music"]},
                    {"key": "Audio/Boss", "type": "AudioClip", "file": "audio/boss.json", "labels": ["music", "battle"]},
                    {"key": "Audio/Click", "type": "AudioClip", "file": "audio/click.json"})");
    WriteAsset("audio/theme.json", R"({"length": 90.5, "channels": 2})");
    WriteAsset("audio/boss.json", R"({"name": "boss_theme", "length": 60})");
    WriteAsset("audio/click.json", R"({"length": 0.25, "channels": 1, "frequency": 22050})");
  }

  TempDir bundle_;
};

TEST_F(AssetStoreTest, LoadCompletesOnTheNextFrameAndKeepsIdentity) {
  WriteThreeClips();
  // Load only queues the work. The operation stays unfinished until a frame runs, even though the
  // file is already there.
  auto op = AssetStore::Load<AudioClip>("Audio/Theme");
  EXPECT_FALSE(op->IsDone());
  App::Frame(0.016f);
  ASSERT_TRUE(op->Succeeded()) << op->Error();
  auto clip = op->Result();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "Theme");  // the last key segment when the record has no name
  EXPECT_FLOAT_EQ(clip->Length(), 90.5f);

  auto again = AssetReference{"Audio/Theme"}.Load<AudioClip>();
  App::Frame(0.016f);
  // The same pointer is expected, not an equal clip: a loaded asset is kept and shared by later
  // loads, whether they go through a reference, Load or LoadNow.
  EXPECT_EQ(again->Result(), clip);

  auto now = AssetStore::LoadNow<AudioClip>("Audio/Theme");  // finished inside the call
  EXPECT_TRUE(now->IsDone());
  EXPECT_EQ(now->Result(), clip);

  auto click = AssetStore::Load<AudioClip>("Audio/Click");
  App::Frame(0.016f);
  ASSERT_TRUE(click->Succeeded()) << click->Error();
  EXPECT_EQ(click->Result()->Channels(), 1);
  EXPECT_EQ(click->Result()->Frequency(), 22050);
}

TEST_F(AssetStoreTest, LabelsNameAssetsInCatalogOrder) {
  WriteThreeClips();
  std::vector<std::string> arrived;
  auto all = AssetStore::LoadAll<AudioClip>("music", [&](const std::shared_ptr<AudioClip>& c) { arrived.push_back(c->Name()); });
  // Load accepts a label as well as a key and gives the first match. Only Boss carries "battle",
  // so the result must be the second entry of the "music" list.
  auto first = AssetStore::Load<AudioClip>("battle");
  // A label that matches nothing is a failure naming the label, not a success with an empty list.
  auto none = AssetStore::LoadAll<AudioClip>("sfx");
  App::Frame(0.016f);
  ASSERT_TRUE(all->Succeeded()) << all->Error();
  EXPECT_EQ(arrived, (std::vector<std::string>{"Theme", "boss_theme"}));
  ASSERT_EQ(all->Results().size(), 2u);
  ASSERT_TRUE(first->Succeeded());
  EXPECT_EQ(first->Result(), all->Results()[1]);
  EXPECT_FALSE(none->Succeeded());
  EXPECT_NE(none->Error().find("'sfx'"), std::string::npos) << none->Error();
}

TEST_F(AssetStoreTest, FailuresNameTheProblemAndAreNotCached) {
  struct Case {
    const char* name;
    std::string catalog;
    std::string record;  // the record file, when written
    std::string key;
    std::string expected;  // fragment of the error
  };
  // Every case asks for one key and expects one error fragment. An empty record means that a.json
  // is not written. The fragment matters because several cases would fail anyway: "../a.json" has
  // to be refused for its path, not because no such file exists. The length 1e300 is valid JSON
  // and fits a double, but exceeds the largest float, about 3.4e38.
  const std::vector<Case> cases = {
      {"unknown key", R"({"key": "A", "type": "AudioClip", "file": "a.json"})", R"({"length": 1})", "B", "'B'"},
      {"empty key", R"({"key": "A", "type": "AudioClip", "file": "a.json"})", R"({"length": 1})", "", "empty asset key"},
      {"missing file", R"({"key": "A", "type": "AudioClip", "file": "a.json"})", "", "A", "a.json"},
      {"not json", R"({"key": "A", "type": "AudioClip", "file": "a.json"})", "{length", "A", "not valid JSON"},
      {"no length", R"({"key": "A", "type": "AudioClip", "file": "a.json"})", R"({"name": "x"})", "A", "length"},
      {"huge length", R"({"key": "A", "type": "AudioClip", "file": "a.json"})", R"({"length": 1e300})", "A", "length"},
      {"negative length", R"({"key": "A", "type": "AudioClip", "file": "a.json"})", R"({"length": -1})", "A", "length"},
      {"bad channels", R"({"key": "A", "type": "AudioClip", "file": "a.json"})", R"({"length": 1, "channels": 0})", "A", "channels"},
      {"escaping path", R"({"key": "A", "type": "AudioClip", "file": "../a.json"})", R"({"length": 1})", "A", "outside the asset folder"},
      {"absolute path", R"({"key": "A", "type": "AudioClip", "file": "/etc/passwd"})", "", "A", "outside the asset folder"},
      {"duplicate key", R"({"key": "A", "type": "AudioClip", "file": "a.json"}, {"key": "A", "type": "AudioClip", "file": "b.json"})", "", "A", "twice"},
      {"other type", R"({"key": "A", "type": "Sprite", "file": "a.json"})", R"({})", "A", "no AudioClip with key or label 'A'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetStore::Reset();
    // Without this, the a.json written by the previous case would still be there, and the case
    // that expects it to be absent would load it.
    std::filesystem::remove_all(bundle_.Path() / "Assets");
    WriteCatalog(c.catalog);
    if (!c.record.empty()) WriteAsset("a.json", c.record);
    auto op = AssetStore::Load<AudioClip>(c.key);
    App::Frame(0.016f);
    // A failed load still finishes on the next frame, with a null result and an error text, so
    // waiting code is not left hanging.
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_EQ(op->Result(), nullptr);
    EXPECT_NE(op->Error().find(c.expected), std::string::npos) << op->Error();
  }

  // A failed load leaves nothing behind: once the record is mended the same key loads.
  AssetStore::Reset();
  WriteCatalog(R"({"key": "A", "type": "AudioClip", "file": "a.json"})");
  WriteAsset("a.json", "{length");
  auto broken = AssetStore::Load<AudioClip>("A");
  App::Frame(0.016f);
  EXPECT_FALSE(broken->Succeeded());
  // The store is not reset here, so the second load succeeds only if the earlier failure was not
  // remembered under the key.
  WriteAsset("a.json", R"({"length": 2})");
  auto mended = AssetStore::Load<AudioClip>("A");
  App::Frame(0.016f);
  ASSERT_TRUE(mended->Succeeded()) << mended->Error();
  EXPECT_FLOAT_EQ(mended->Result()->Length(), 2);
}

TEST_F(AssetStoreTest, BrokenCatalogFailsLoadsButNotAssetsAddedInCode) {
  // The catalog is valid JSON, but "assets" is an object where an array is needed.
  WriteAsset("catalog.json", R"({"assets": {}})");
  // An asset added in code is found without the catalog, so its load must succeed in the same
  // frame in which the other one fails.
  AssetStore::Add("Audio/Code", std::make_shared<AudioClip>("code", 1.0f));
  auto fromCatalog = AssetStore::Load<AudioClip>("Audio/Theme");
  auto fromCode = AssetStore::Load<AudioClip>("Audio/Code");
  App::Frame(0.016f);
  EXPECT_FALSE(fromCatalog->Succeeded());
  EXPECT_NE(fromCatalog->Error().find("\"assets\" array"), std::string::npos) << fromCatalog->Error();
  ASSERT_TRUE(fromCode->Succeeded()) << fromCode->Error();
  EXPECT_EQ(fromCode->Result()->Name(), "code");
}

TEST_F(AssetStoreTest, TemplatesCreateObjectsWithFieldsSetBeforeOnCreate) {
  // The builder receives the new root and fills it before components wake, so Marker sees 7 in
  // OnCreate and not its default 0.
  auto bullet = std::make_shared<ObjectTemplate>("Bullet", [](SceneObject& root) {
    root.AddComponent<Marker>()->value = 7;
    SceneObject::Create("Trail", &root);
  });
  // The last argument makes instances start inactive.
  auto hidden = std::make_shared<ObjectTemplate>("Hidden", [](SceneObject&) {}, false);
  // Throws after adding a child, to leave a partly built tree that CreateObject has to get rid of.
  auto failing = std::make_shared<ObjectTemplate>("Failing", [](SceneObject& root) {
    SceneObject::Create("half", &root);
    throw std::runtime_error("bad field");
  });
  AssetStore::Add("Bullets/Arrow", bullet, {"bullets"});
  AssetStore::Add("Hidden", hidden, {"bullets"});
  AssetStore::Add("Failing", failing);

  auto one = AssetStore::Load<ObjectTemplate>("Bullets/Arrow");
  // Two of the three templates carry this label. Failing was added without labels and must not
  // appear.
  auto all = AssetStore::LoadAll<ObjectTemplate>("bullets");
  // The key exists but holds a template. Lookups match the type as well, so asking for a clip
  // fails and does not return the wrong kind.
  auto wrongType = AssetStore::Load<AudioClip>("Bullets/Arrow");
  App::Frame(0.016f);
  ASSERT_TRUE(one->Succeeded());
  ASSERT_EQ(all->Results().size(), 2u);
  EXPECT_FALSE(wrongType->Succeeded());

  SceneObject* parent = SceneObject::Create("Pool");
  SceneObject* a = one->Result()->CreateObject(parent);
  EXPECT_EQ(a->Name(), "Bullet");
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_TRUE(a->ActiveFlag());
  EXPECT_EQ(a->GetComponent<Marker>()->valueAtCreate, 7);
  ASSERT_NE(a->Find("Trail"), nullptr);
  SceneObject* b = one->Result()->CreateObject();
  EXPECT_NE(a, b);

  SceneObject* h = hidden->CreateObject();
  EXPECT_FALSE(h->ActiveFlag());

  // The builder's own exception reaches the caller. The frame after it gives the removal time to
  // take effect, and then the only child left is the bullet created above.
  EXPECT_THROW(failing->CreateObject(parent), std::runtime_error);
  App::Frame(0.016f);
  EXPECT_EQ(parent->ChildCount(), 1u);  // the half-built instance went away
}

TEST_F(AssetStoreTest, RegisteredLoadersReadOtherKinds) {
  WriteCatalog(R"({"key": "Icons/Gold", "type": "Test.Sprite", "file": "gold.txt"},
                  {"key": "Icons/Bad", "type": "Test.Sprite", "file": "bad.txt"})");
  WriteAsset("gold.txt", "gold");
  WriteAsset("bad.txt", "imposter");
  // Asked for before a loader is registered, so it fails. The same key loads further down, again
  // because failures are not kept.
  auto unknown = AssetStore::Load<Sprite>("Icons/Gold");
  App::Frame(0.016f);
  EXPECT_FALSE(unknown->Succeeded());
  EXPECT_NE(unknown->Error().find("no loader for asset type Test.Sprite"), std::string::npos) << unknown->Error();

  // A sprite record is its name; "imposter" makes the loader hand back the wrong kind.
  AssetStore::RegisterLoader(Sprite::kTypeName, [](const AssetEntry&, std::string_view text) -> std::shared_ptr<Asset> {
    if (text == "imposter") return std::make_shared<AudioClip>("imposter", 1.0f);
    return std::make_shared<Sprite>(std::string(text));
  });
  auto gold = AssetStore::Load<Sprite>("Icons/Gold");
  auto bad = AssetStore::Load<Sprite>("Icons/Bad");
  App::Frame(0.016f);
  ASSERT_TRUE(gold->Succeeded()) << gold->Error();
  EXPECT_EQ(gold->Result()->Name(), "gold");
  EXPECT_FALSE(bad->Succeeded());
  EXPECT_NE(bad->Error().find("returned an asset of type AudioClip"), std::string::npos) << bad->Error();
}

}  // namespace
}  // namespace engine::testing
