/*
 * Tests two singletons driven by the frame loop: one calls its subscribers each frame, the other
 * hosts routines. Both live for the whole process, while the callbacks and routines here refer to
 * locals of a test. Each test therefore ends with Reset, which must drop them before those locals
 * go away.
 */
#include "app/update_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/routine_runner.h"
#include "platform/engine/app.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"

namespace {

using Halvern::RoutineRunner;
using Halvern::UpdateManager;

void Frame() { engine::App::Frame(1.0f / 30.0f); }

TEST(UpdateManagerTest, CallsSubscribersOncePerFrameInOrderUntilRemovedOrReset) {
  UpdateManager* hub = UpdateManager::Instance();
  ASSERT_NE(hub, nullptr);
  std::vector<std::string> calls;
  const auto a = hub->OnUpdate.Add([&] { calls.push_back("a"); });
  hub->OnUpdate.Add([&] { calls.push_back("b"); });

  Frame();
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b"}));

  hub->OnUpdate.Remove(a);
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

  hub->Reset();
  calls.clear();
  Frame();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(hub->OnUpdate.Empty());
}

// Never finishes by itself, so its host has to stop it. The counter is held by reference and must
// outlive the routine.
engine::Routine CountFrames(int& counter) {
  while (true) {
    co_await engine::WaitFrame();
    ++counter;
  }
}

TEST(RoutineRunnerTest, HostsRoutinesAcrossSceneLoadsUntilReset) {
  RoutineRunner* runner = RoutineRunner::Instance();
  ASSERT_NE(runner, nullptr);
  int first = 0;
  int second = 0;
  runner->StartRoutine(CountFrames(first));
  runner->StartRoutine(CountFrames(second));
  EXPECT_EQ(runner->RunningRoutineCount(), 2u);

  engine::SceneManager::Register("AppTest.RunnerScene", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("AppTest.RunnerScene", engine::SceneLoad::Replace);
  Frame();
  Frame();
  // Two frames give a count of two, so replacing the scene did not interrupt the routines.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);

  runner->Reset();
  EXPECT_EQ(runner->RunningRoutineCount(), 0u);
  // A routine that outlived Reset would raise its counter to three here.
  Frame();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);
}

}  // namespace
