#include "app/game_app.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/update_manager.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"

namespace {

using Halvern::GameApp;

void Frame() { engine::App::Frame(1.0f / 30.0f); }

// GameApp lives for the whole process, and a failed restart blocks restarts for good, so the
// whole restart story is one test: restarts that work, one with a failing handler, then one
// whose load fails.
TEST(GameAppTest, RestartReloadsTheLaunchSceneOnceAndAFailedLoadBlocksLaterRestarts) {
  int builds = 0;
  engine::SceneManager::Register("AppTest.Launch", [&](engine::Scene&) {
    ++builds;
    engine::SceneObject::Create("Launcher");
  });
  GameApp* app = GameApp::Instance();
  ASSERT_NE(app, nullptr);
  app->LaunchSceneReference = "AppTest.Launch";
  int restarts = 0;
  app->OnRestart.Add([&] { ++restarts; });

  engine::SceneManager::LoadScene("AppTest.Launch");
  Frame();
  ASSERT_EQ(builds, 1);
  engine::Ref<engine::SceneObject> launcher(engine::SceneManager::GetActiveScene()->RootObjects().at(0));
  engine::SceneObject* survivor = engine::SceneObject::Create("Survivor");
  survivor->SetSurvivesSceneChange(true);
  engine::Ref<engine::SceneObject> survivorRef(survivor);
  engine::Ref<GameApp> appRef(app);

  app->Restart();
  app->Restart();
  EXPECT_TRUE(app->IsRestarting());
  EXPECT_EQ(restarts, 0);  // the routine waits one frame first

  Frame();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(builds, 1);
  app->Restart();  // still under way: ignored
  Frame();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(app->IsRestarting());
  EXPECT_FALSE(launcher);
  EXPECT_TRUE(survivorRef);
  EXPECT_TRUE(appRef);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "AppTest.Launch");

  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(restarts, 1);
  app->Restart();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(restarts, 2);
  EXPECT_EQ(builds, 3);
  EXPECT_FALSE(app->IsRestarting());

  // A handler that raises is logged, and the launch scene is loaded all the same.
  engine::ConsoleCapture console;
  const auto failing = app->OnRestart.Add([] { throw std::runtime_error("quit went wrong"); });
  app->Restart();
  for (int i = 0; i < 3; ++i) Frame();
  app->OnRestart.Remove(failing);
  EXPECT_EQ(restarts, 3);
  EXPECT_EQ(builds, 4);
  EXPECT_FALSE(app->IsRestarting());
  EXPECT_EQ(console.Count("Restart handler failed: quit went wrong"), 1u);

  app->LaunchSceneReference = "AppTest.NoSuchScene";
  app->Restart();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(restarts, 4);
  EXPECT_TRUE(app->IsRestarting());
  bool errorLine = false;
  for (const auto& line : console.Lines()) {
    if (line.text.ends_with(" Load LaunchScene fail")) errorLine = line.type == engine::ConsoleType::Error;
  }
  EXPECT_TRUE(errorLine);

  app->LaunchSceneReference = "AppTest.Launch";
  app->Restart();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(restarts, 4);
  EXPECT_EQ(builds, 4);
  engine::Destroy(survivorRef);
  Frame();
}

// Quitting is also for good, so one test covers it: a quit asked for twice inside a frame and
// once more later raises OnQuit once, at the end of that frame.
TEST(GameAppTest, OnQuitIsRaisedExactlyOnceWhenTheAppIsAboutToQuit) {
  GameApp* app = GameApp::Instance();
  ASSERT_NE(app, nullptr);
  int quits = 0;
  int quitsSeenInFrame = -1;
  app->OnQuit.Add([&] { ++quits; });
  auto* hub = Halvern::UpdateManager::Instance();
  const auto id = hub->OnUpdate.Add([&] {
    app->Quit();
    app->Quit();
    quitsSeenInFrame = quits;
  });
  Frame();
  hub->OnUpdate.Remove(id);
  EXPECT_EQ(quitsSeenInFrame, 0);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(engine::App::IsQuitRequested());

  app->Quit();
  Frame();
  EXPECT_EQ(quits, 1);
}

}  // namespace
