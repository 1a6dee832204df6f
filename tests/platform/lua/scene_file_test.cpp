// Scene and template files: objects, transforms, components with field values and references,
// built so that every component sees its fields in OnCreate.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/errors.h"
#include "core/files.h"
#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/object_template.h"
#include "platform/engine/console.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_manager.h"
#include "platform/lua/binding.h"
#include "platform/lua/bindings.h"
#include "platform/lua/scene_file.h"

namespace scenetest {
namespace {

// Loads JSON scene and template texts and checks the objects and components built from them. Two
// test components, Door and Switch, write their lifecycle calls into this shared list, so a test
// can see both the order of the calls and whether fields and references were already filled in.
// The fixture registers the two types and clears the list before each test. Texts then go through
// the scene manager, the asset store or SceneFile directly, the last of these for files that must
// be refused.
std::vector<std::string> journal;

// Carries one field of each kind the scene text fills: a number, a vector, a list of strings and a
// reference to another component. It records OnCreate and OnFirstFrame, but not OnEnabled, so no
// such entry appears for it in the journal.
class Door : public engine::Component {
  ENGINE_OBJECT_TYPE(Door, engine::Component, "SceneTest.Door")

 public:
  int Width = 0;
  engine::Vector3 Offset;
  std::vector<std::string> Tags;
  // Typed as the base component, so a reference to a Switch fits here.
  engine::Ref<engine::Component> Control;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override { journal.push_back("Door.OnFirstFrame"); }
};

// Points back at Door, so the two components refer to each other and neither can have its
// references filled in before both exist.
class Switch : public engine::Component {
  ENGINE_OBJECT_TYPE(Switch, engine::Component, "SceneTest.Switch")

 public:
  engine::Ref<Door> Target;
  // Holds an object rather than a component, so the id it is given must lead to the object itself.
  engine::SceneObject* Holder = nullptr;

 protected:
  // Journals the state of Target at this very moment; a reference filled in later would show up as
  // "missing".
  void OnCreate() override { journal.push_back(std::string("Switch.OnCreate target ") + (Target ? "set" : "missing")); }
  void OnEnabled() override { journal.push_back("Switch.OnEnabled"); }
};

void Door::OnCreate() {
  journal.push_back("Door.OnCreate width " + std::to_string(Width) + (Control ? " control set" : " no control"));
}

// The strings given to Field are the keys that the "fields" part of a file uses, and the class
// names are its "type" values. Each type is entered twice, in the script registry with its fields
// and in the engine's own TypeRegistry.
void Register(engine::lua::Registry& registry) {
  registry.Class<Door>("SceneTest.Door")
      .Base<engine::Component>()
      .Field("Width", &Door::Width)
      .Field("Offset", &Door::Offset)
      .Field("Tags", &Door::Tags)
      .Field("Control", &Door::Control);
  registry.Class<Switch>("SceneTest.Switch").Base<engine::Component>().Field("Target", &Switch::Target).Field("Holder", &Switch::Holder);
  engine::TypeRegistry::Register<Door>();
  engine::TypeRegistry::Register<Switch>();
}

// The references run in both directions: the door names "switch", which comes later in the text,
// and the switch names "hall", an object, where its field wants a Door. "lamp" lies under an
// inactive parent, so resolving ids must not depend on objects being active.
constexpr const char* kScene = R"({
  "objects": [
    { "id": "hall", "name": "Hall", "layer": 3,
      "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
      "components": [
        { "id": "door", "type": "SceneTest.Door",
          "fields": { "Width": 4, "Offset": [0.5, 0, 0], "Tags": ["oak", "big"], "Control": { "ref": "switch" } } }
      ],
      "children": [
        { "name": "Wall", "active": false, "children": [ { "id": "lamp", "name": "Lamp" } ] },
        { "name": "Panel",
          "components": [ { "id": "switch", "type": "SceneTest.Switch",
                            "fields": { "Target": { "ref": "hall" }, "Holder": { "ref": "lamp" } } } ] }
      ] }
  ]
})";

class SceneFileTest : public ::testing::Test {
 protected:
  // The app and the journal are global, so both are reset here; entries left by an earlier test
  // would break the exact journal comparisons.
  SceneFileTest() {
    engine::App::Reset();
    engine::lua::Registry::Global().Use("scenetest", Register);
    journal.clear();
  }
  ~SceneFileTest() override { engine::App::Reset(); }
  engine::ConsoleCapture console_;
};

TEST_F(SceneFileTest, ASceneWithCrossReferencesLoadsThroughTheSceneManager) {
  const std::string folder = std::string(RM_BINARY_DIR) + "/scene_file_test/Scenes";
  std::filesystem::create_directories(folder);
  core::WriteFileAtomic(folder + "/Hall.json", std::string_view(kScene));
  // One file in the folder gives a count of 1. The scene is then requested as "Hall", the file
  // name without its extension.
  EXPECT_EQ(engine::lua::SceneFile::RegisterScenes(folder), 1u);
  auto load = engine::SceneManager::LoadScene("Hall");
  // LoadScene only asks for the scene; the load is carried out during a frame, so its result can
  // be checked only after this call.
  engine::App::Frame(0.1f);
  ASSERT_TRUE(load->Succeeded()) << load->Error();

  engine::Scene* scene = engine::SceneManager::GetSceneByName("Hall");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->RootCount(), 1u);
  engine::SceneObject* hall = scene->RootObjects().front();
  auto* door = hall->GetComponent<Door>();
  auto* toggle = hall->Find("Panel")->GetComponent<Switch>();
  ASSERT_NE(door, nullptr);
  ASSERT_NE(toggle, nullptr);
  // A forward reference: the switch stands later in the file than the door that names it.
  EXPECT_EQ(door->Control.Get(), toggle);
  EXPECT_EQ(toggle->Target.Get(), door);  // an object id where a component is wanted: its component
  // The path leads through the inactive Wall, which Find must still enter.
  EXPECT_EQ(toggle->Holder, hall->Find("Wall/Lamp"));
  EXPECT_EQ(door->Tags, (std::vector<std::string>{"oak", "big"}));
  EXPECT_EQ(door->Offset, engine::Vector3(0.5f, 0, 0));
  EXPECT_EQ(hall->Layer(), 3);
  EXPECT_EQ(hall->GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
  EXPECT_FALSE(hall->Find("Wall")->ActiveFlag());
  // Fields were in place before the components' OnCreate; the scene step comes first in the frame,
  // so OnFirstFrame follows in the same frame's update phase.
  EXPECT_EQ(journal, (std::vector<std::string>{"Door.OnCreate width 4 control set", "Switch.OnCreate target set",
                                               "Switch.OnEnabled", "Door.OnFirstFrame"}));
}

TEST_F(SceneFileTest, TemplateFilesAreObjectTemplatesOfTheAssetStore) {
  const std::string bundle = std::string(RM_BINARY_DIR) + "/scene_file_test/bundle";
  std::filesystem::create_directories(bundle + "/Assets/ui");
  // The catalog ties the key UI/Item to a file, whose path is relative to the Assets folder and
  // not to the bundle.
  core::WriteFileAtomic(bundle + "/Assets/catalog.json",
                        std::string_view(R"({ "assets": [ { "key": "UI/Item", "type": "ObjectTemplate", "file": "ui/item.json" } ] })"));
  core::WriteFileAtomic(bundle + "/Assets/ui/item.json", std::string_view(R"({ "objects": [ { "name": "Item",
      "components": [ { "type": "SceneTest.Door", "fields": { "Width": 2 } } ],
      "children": [ { "name": "Icon" } ] } ] })"));
  engine::Paths::SetBuiltInFolder(bundle);
  engine::lua::UseCoreBindings();
  // LoadNow finishes before it returns, so the result is checked without running a frame.
  const auto load = engine::AssetStore::LoadNow<engine::ObjectTemplate>("UI/Item");
  ASSERT_TRUE(load->Succeeded()) << load->Error();
  engine::SceneObject* list = engine::SceneObject::Create("list");
  // Each call builds a new tree under the given parent, so one loaded template serves any number
  // of copies.
  engine::SceneObject* first = load->Result()->CreateObject(list);
  engine::SceneObject* second = load->Result()->CreateObject(list);
  ASSERT_EQ(list->ChildCount(), 2u);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->Name(), "Item");
  EXPECT_NE(second->Find("Icon"), nullptr);
  // Changing one copy must not reach the other through shared template data: the first keeps the 2
  // from the file.
  second->GetComponent<Door>()->Width = 9;
  EXPECT_EQ(first->GetComponent<Door>()->Width, 2);
  // Width is already 2 in OnCreate, as with scenes, and Control stays empty because the file does
  // not mention it.
  EXPECT_EQ(journal.front(), "Door.OnCreate width 2 no control");
  // The folder setting is global, so it is put back for the tests that follow.
  engine::Paths::SetBuiltInFolder("");
}

TEST_F(SceneFileTest, BadFilesNameTheProblemAndLeaveNothingBehind) {
  // Nests objects named n0, n1 and so on, each inside the children of the one before. A depth of
  // 257 therefore ends with n256, the first object beyond the limit of 256 and the one the error
  // has to name.
  const auto nestedObjects = [](int depth) {
    std::string text = "{ \"objects\": [";
    for (int i = 0; i < depth; ++i) text += "{ \"name\": \"n" + std::to_string(i) + "\", \"children\": [";
    for (int i = 0; i < depth; ++i) text += "] }";
    return text + "] }";
  };
  const std::string deepObjects = nestedObjects(257);
  // The 300 nested arrays sit inside a field value, so this reaches the limit for values while the
  // objects themselves are only one level deep.
  const std::string deepField = "{ \"objects\": [ { \"name\": \"a\", \"components\": [ { \"type\": \"SceneTest.Door\", "
                                "\"fields\": { \"Tags\": " + std::string(300, '[') + std::string(300, ']') + " } } ] } ] }";
  // Pairs a text with a fragment its error must contain. The number cases use two limits: 1e39
  // fits a double but not a float, whose largest value is about 3.4e38, while 1e400 is beyond even
  // a double, which ends near 1.8e308.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {deepObjects, "object 'n256': objects nested deeper than 256 levels"},
      {deepField, "object 'a', component SceneTest.Door: field values nested deeper than 256 levels"},
      {"{ \"objects\": [ { \"name\": \"far\", \"transform\": { \"position\": [1e39, 0, 0] } } ] }",
       "object 'far': number 1e+39 is beyond the range of a float"},
      {"{ \"objects\": [ { \"components\": [ { \"type\": \"SceneTest.Door\", \"fields\": { \"Offset\": [0, -1e39, 0] } } ] } ] }",
       "beyond the range of a float"},
      {"{ \"objects\": [ { \"layer\": 1e400 } ] }", "beyond the range of a double"},
      {"[1]", "\"objects\" array"},
      {"{ \"objects\": [ { \"name\": \"a\", \"colour\": 1 } ] }", "unknown key 'colour'"},
      {"{ \"objects\": [ { \"id\": \"x\" }, { \"id\": \"x\" } ] }", "id 'x' is used twice"},
      {"{ \"objects\": [ { \"components\": [ { \"type\": \"No.Such\" } ] } ] }", "No.Such"},
      {"{ \"objects\": [ { \"components\": [ { \"type\": \"SceneTest.Door\", \"fields\": { \"Width\": \"wide\" } } ] } ] }",
       "SceneTest.Door.Width: integer expected, got string"},
      {"{ \"objects\": [ { \"components\": [ { \"type\": \"SceneTest.Door\", \"fields\": { \"Depth\": 1 } } ] } ] }",
       "has no field 'Depth'"},
      {"{ \"objects\": [ { \"components\": [ { \"type\": \"SceneTest.Door\", \"fields\": { \"Control\": { \"ref\": \"nope\" } } } ] } ] }",
       "no object or component has the id 'nope'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // Parsing and creating share one try block, so the table can mix errors found in the text
      // with those that appear only when objects are built.
      engine::lua::SceneFile::Parse(c.text, "bad.json").CreateObjects();
      ADD_FAILURE() << "no error";
    } catch (const core::FormatError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
      // rfind with position 0 can match only at the very start, so this demands that the message
      // begins with the file name.
      EXPECT_EQ(std::string(error.what()).rfind("bad.json", 0), 0u) << error.what();
    }
  }
  // A frame is run first so that pending work is done before looking for leftovers. Either no
  // active scene or an active one without root objects is accepted.
  engine::App::Frame(0.1f);
  EXPECT_TRUE(engine::SceneManager::GetActiveScene() == nullptr || engine::SceneManager::GetActiveScene()->RootCount() == 0);
}

}  // namespace
}  // namespace scenetest
