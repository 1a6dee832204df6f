/*
 * Registers small scene factories, queues loads and unloads, and steps App::Frame to see what each
 * request did. The fixture's three factories build one root object apiece whose Recorder writes
 * into journal_, the shared log the tests compare as an exact sequence. A request returns an
 * operation that is still pending, so a test has to run a frame before it reads the result, the
 * scene list or the active scene. Failed requests are checked through the operation's error text
 * and through a world that stays as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine_fixture.h"
#include "platform/engine/routine_host.h"
#include "platform/engine/scene_manager.h"

namespace engine::testing {
namespace {

class SceneManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Each scene holds one root object named after it, recording its lifecycle.
    for (const char* name : {"Launch", "Main", "Extra"}) {
      // The lambda keeps the bare name pointer, which stays valid because string literals live for
      // the whole program. It also keeps this, so the factories must not run once the fixture is
      // gone.
      SceneManager::Register(name, [this, name](Scene& scene) {
        // A scene can be found by name while its factory is still running. On a reload the lookup
        // must already give the new scene, not the one it replaces.
        EXPECT_EQ(SceneManager::GetSceneByName(name), &scene);
        // Created without a parent, the root lands in the scene being built even when another
        // scene is active. AddedLoadAndUnloadByName relies on this: MainRoot outlives the
        // unloading of Launch.
        SceneObject::Create(std::string(name) + "Root")->AddComponent<Recorder>(&journal_, name);
      });
    }
  }

  static std::vector<std::string> SceneNames() {
    std::vector<std::string> out;
    for (Scene* s : SceneManager::LoadedScenes()) out.push_back(s->Name());
    return out;
  }
};

TEST_F(SceneManagerTest, ReplacingLoadReplacesScenesButKeepsSurvivors) {
  SceneObject* loose = SceneObject::Create("loose");
  // After the load the raw pointer can no longer be used to ask whether the object exists; the Ref
  // turns false instead.
  Ref<SceneObject> looseRef(loose);
  SceneObject* keeper = SceneObject::Create("keeper");
  SceneObject* keeperChild = SceneObject::Create("keeperChild", keeper);
  keeperChild->SetSurvivesSceneChange(true);  // marks the root
  EXPECT_TRUE(keeper->SurvivesSceneChange());
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Untitled"}));

  auto op = SceneManager::LoadScene("Launch");
  bool called = false;
  op->OnCompleted([&](PendingOperation& o) { called = o.Succeeded(); });
  EXPECT_FALSE(op->IsDone());  // never synchronous
  EXPECT_EQ(op->Progress(), 0.0f);
  App::Frame(0.1f);
  ASSERT_TRUE(op->IsDone());
  EXPECT_TRUE(called);
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_FALSE(looseRef);
  // Survivors add no entry here: keeper is still alive, yet the list holds just the new scene.
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Launch"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Launch");
  EXPECT_EQ(keeper->Find("keeperChild"), keeperChild);

  // A survivor's routine waits for a reload of the scene it is already in; it keeps running.
  struct Restarter : Component {
    ENGINE_OBJECT_TYPE(Restarter, Component, "Test.Restarter")
    bool reloaded = false;
  };
  auto* restarter = keeper->AddComponent<Restarter>();
  // The component comes in as a parameter because a coroutine copies its parameters into its own
  // frame, while captures would stay in the lambda object. The pointer itself must outlive the
  // waits, which holds because keeper survives the reload.
  auto restart = [](Restarter* r) -> Routine {
    // Moves the request into a running frame, so the old root still gets its Update and AfterFrame
    // before the reload takes it away.
    co_await WaitFrame();
    auto load = SceneManager::LoadScene("Launch");
    co_await load;
    r->reloaded = load->Succeeded();
  };
  restarter->StartRoutine(restart(restarter));
  // Drops the entries of the first load so that the comparison below covers exactly two frames.
  journal_.clear();
  App::Frame(0.1f);
  App::Frame(0.1f);
  EXPECT_TRUE(restarter->reloaded);
  // Frame 1 requests the load; frame 2 replaces the old root at its start, then runs the new one.
  EXPECT_EQ(journal_, (std::vector<std::string>{"Launch:Update", "Launch:AfterFrame", "Launch:OnDisabled",
                                                "Launch:OnDestroyed", "Launch:OnCreate", "Launch:OnEnabled",
                                                "Launch:OnFirstFrame", "Launch:Update", "Launch:AfterFrame"}));
}

TEST_F(SceneManagerTest, AddedLoadAndUnloadByName) {
  SceneManager::LoadScene("Launch");
  App::Frame(0.1f);
  auto main = SceneManager::LoadScene("Main", SceneLoad::Add);
  App::Frame(0.1f);
  ASSERT_TRUE(main->Succeeded());
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Launch", "Main"}));
  // An added load leaves the active scene alone; it changes below when the active scene itself is
  // unloaded and Main takes over.
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Launch");
  // Objects made outside a factory go to the active scene.
  EXPECT_EQ(SceneObject::Create("extra")->GetScene()->Name(), "Launch");

  journal_.clear();
  auto unload = SceneManager::UnloadScene("Launch");
  App::Frame(0.1f);
  EXPECT_TRUE(unload->Succeeded());
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Main"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Main");
  // The unload is carried out before the frame's updates, so Launch has no Update entry while Main
  // has a full frame.
  EXPECT_EQ(journal_, (std::vector<std::string>{"Launch:OnDisabled", "Launch:OnDestroyed", "Main:Update",
                                                "Main:AfterFrame"}));
}

TEST_F(SceneManagerTest, FailuresFailTheOperationAndKeepTheWorld) {
  SceneManager::LoadScene("Main");
  App::Frame(0.1f);
  // Throws after creating an object, so a failed load has something to clean up.
  SceneManager::Register("Broken", [](Scene&) {
    SceneObject::Create("half built");
    throw std::runtime_error("bad scene data");
  });
  // Uses the default replacing mode, which would have removed Main had the name been known. The
  // three requests wait for the same frame, and one failing must not stop the others from being
  // handled.
  auto unknown = SceneManager::LoadScene("Nowhere");
  auto broken = SceneManager::LoadScene("Broken", SceneLoad::Add);
  auto notLoaded = SceneManager::UnloadScene("Extra");
  App::Frame(0.1f);
  for (auto& op : {unknown, broken, notLoaded}) {
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
  }
  EXPECT_EQ(unknown->Error(), "Scene 'Nowhere' cannot be loaded: no scene of that name is registered");
  EXPECT_EQ(broken->Error(), "Scene 'Broken' failed to load: bad scene data");
  EXPECT_EQ(notLoaded->Error(), "Scene 'Extra' cannot be unloaded: it is not loaded");
  // Matches the unknown scene alone: the other two errors say "failed to load" and "cannot be
  // unloaded".
  EXPECT_EQ(console_.Count("cannot be loaded"), 1u);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Main"}));  // the unknown replacing load destroyed nothing
  // One root means MainRoot alone; a "half built" object leaking into the active scene would make
  // it two.
  EXPECT_EQ(SceneManager::GetActiveScene()->RootObjects().size(), 1u);
}

// Priority 100 overtakes the earlier request with 0, and the two requests with 0 keep the order
// they were made in. The scene list shows the order because added scenes are appended as they
// load.
TEST_F(SceneManagerTest, HigherPriorityRequestsRunFirst) {
  SceneManager::LoadScene("Main", SceneLoad::Add, 0);
  SceneManager::LoadScene("Extra", SceneLoad::Add, 100);
  SceneManager::LoadScene("Launch", SceneLoad::Add, 0);
  App::Frame(0.1f);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Extra", "Main", "Launch"}));
}

}  // namespace
}  // namespace engine::testing
