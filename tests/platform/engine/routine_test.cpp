/*
 * Checks when coroutine routines resume, how they end and who stops them. A RoutineHost or a
 * component starts a routine, which runs at once up to its first wait; after that App::Frame
 * resumes it when the wait is met. Tests count steps, note frame numbers or write to the journal,
 * then compare these after a known number of frames. Frame counts start afresh because the fixture
 * resets the app before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine_fixture.h"
#include "platform/engine/pending_operation.h"
#include "platform/engine/routine_host.h"

namespace engine::testing {
namespace {

using RoutineTest = EngineTest;

// Counts the steps a routine has completed; each step ends at a wait.
Routine Steps(int* steps, RoutineWait (*wait)()) {
  // Never finishes by itself, so a caller has to stop it or let its owner do so.
  while (true) {
    ++*steps;
    // The wait comes from a function because each turn of the loop needs a new one.
    co_await wait();
  }
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
  RoutineHost host;
  int steps = 0;
  RoutineHandle h = host.StartRoutine(Steps(&steps, &WaitFrame));
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(h.IsRunning());
  for (int i = 0; i < 3; ++i) App::Frame(0.02f);
  // One step at the start plus one for each of three frames.
  EXPECT_EQ(steps, 4);
  h.Stop();
  App::Frame(0.02f);
  EXPECT_EQ(steps, 4);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, SecondsFollowGameTimeAndRealSecondsIgnoreTheScale) {
  RoutineHost host;
  std::int64_t scaledDone = 0;
  std::int64_t realDone = 0;
  // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
  // the coroutine's frame, while captures would stay in the lambda object, which the routine may
  // outlive.
  auto waitThenNote = [](RoutineWait wait, std::int64_t* frame) -> Routine {
    co_await std::move(wait);
    *frame = App::FrameCount();
  };
  App::SetTimeScale(0.5f);
  host.StartRoutine(waitThenNote(WaitSeconds(1.0f), &scaledDone));
  host.StartRoutine(waitThenNote(WaitRealSeconds(1.0f), &realDone));
  // Real time reaches 1 s after two frames of 0.5 s; scaled time needs four. The remaining frames
  // would reveal a routine that resumed late.
  for (int i = 0; i < 6; ++i) App::Frame(0.5f);
  EXPECT_EQ(scaledDone, 4);  // 0.25 s of game time per frame
  EXPECT_EQ(realDone, 2);

  // A zero wait still costs one frame.
  std::int64_t zeroDone = 0;
  host.StartRoutine(waitThenNote(WaitSeconds(0), &zeroDone));
  EXPECT_EQ(zeroDone, 0);
  App::Frame(0.5f);
  // Six frames have passed, so the zero wait ends in the seventh and not inside StartRoutine.
  EXPECT_EQ(zeroDone, 7);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterAfterFrameBeforeDestruction) {
  struct Late : Component {
    ENGINE_OBJECT_TYPE(Late, Component, "Test.Late")
    std::vector<std::string>* journal = nullptr;
    void Update() override { journal->push_back("Update"); }
    void AfterFrame() override { journal->push_back("AfterFrame"); }
    void OnDestroyed() override { journal->push_back("OnDestroyed"); }
  };
  SceneObject* go = SceneObject::Create("go");
  auto* late = go->AddComponent<Late>();
  late->journal = &journal_;
  auto body = [](std::vector<std::string>* j, SceneObject* owner) -> Routine {
    co_await WaitEndOfFrame();
    j->push_back("EndOfFrame");
    Destroy(owner);
    // A wait begun during the end-of-frame step belongs to the next frame. If it were met in the
    // same one, the extra journal entry would appear.
    co_await WaitEndOfFrame();
    j->push_back("never: the owner is destroyed at the end of this frame");
  };
  RoutineHost host;
  host.StartRoutine(body(&journal_, go));
  App::Frame(0.1f);
  EXPECT_EQ(journal_, (std::vector<std::string>{"Update", "AfterFrame", "EndOfFrame", "OnDestroyed"}));
}

TEST_F(RoutineTest, WaitUntilAndWhile) {
  RoutineHost host;
  bool flag = true;
  int phase = 0;
  auto body = [](bool* holds, int* reached) -> Routine {
    co_await WaitUntil([holds] { return *holds; });  // already true: no frame lost
    *reached = 1;
    co_await WaitWhile([holds] { return *holds; });
    *reached = 2;
  };
  host.StartRoutine(body(&flag, &phase));
  EXPECT_EQ(phase, 1);
  App::Frame(0.1f);
  // The second wait holds as long as the flag is true, so this frame changes nothing.
  EXPECT_EQ(phase, 1);
  flag = false;
  App::Frame(0.1f);
  EXPECT_EQ(phase, 2);
}

TEST_F(RoutineTest, ThrowingPredicateEndsOnlyThatRoutine) {
  RoutineHost host;
  bool armed = false;
  int steps = 0;
  bool after = false;
  auto body = [](bool* throws, bool* resumed) -> Routine {
    // The predicate is already tried inside StartRoutine, while the flag is still false. It throws
    // only in the second frame, once the test has armed it.
    co_await WaitUntil([throws]() -> bool {
      if (*throws) throw std::runtime_error("predicate broke");
      return false;
    });
    *resumed = true;
  };
  RoutineHandle bad = host.StartRoutine(body(&armed, &after));
  host.StartRoutine(Steps(&steps, &WaitFrame));
  App::Frame(0.1f);
  armed = true;
  App::Frame(0.1f);
  EXPECT_FALSE(after);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_EQ(console_.Count("Exception in routine of routine host: predicate broke"), 1u);
  App::Frame(0.1f);
  // One step at the start and three frames: the failing neighbour cost this routine none of them.
  EXPECT_EQ(steps, 4);
}

// Fails only after a wait, so the error arises in a later frame and has to travel up through a
// parent that is itself suspended.
Routine Child(std::vector<std::string>* j, bool fail) {
  j->push_back("child start");
  co_await WaitFrame();
  if (fail) throw std::runtime_error("child failed");
  j->push_back("child end");
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndPassesItsErrorUp) {
  auto parent = [](std::vector<std::string>* j) -> Routine {
    co_await Child(j, false);
    j->push_back("parent after child");
    try {
      co_await Child(j, true);
    } catch (const std::runtime_error& e) {
      j->push_back(std::string("caught ") + e.what());
    }
    co_await Child(j, true);
    j->push_back("never");
  };
  RoutineHost host;
  host.StartRoutine(parent(&journal_));
  EXPECT_EQ(journal_, (std::vector<std::string>{"child start"}));
  for (int i = 0; i < 4; ++i) App::Frame(0.1f);
  // Frame 1 ends the first child and starts the second, frame 2 catches its error and starts the
  // third, and frame 3 ends the parent with the uncaught error. Frame 4 adds nothing.
  EXPECT_EQ(journal_, (std::vector<std::string>{"child start", "child end", "parent after child", "child start",
                                                "caught child failed", "child start"}));
  EXPECT_EQ(console_.Count("Exception in routine of routine host: child failed"), 1u);
}

TEST_F(RoutineTest, WaitsForAnotherRoutineAndForOperations) {
  RoutineHost host;
  int steps = 0;
  RoutineHandle ticker = host.StartRoutine(Steps(&steps, &WaitFrame));
  auto op = std::make_shared<PendingOperation>("test op");
  std::vector<std::int64_t> frames;
  auto body = [](RoutineHandle other, std::shared_ptr<PendingOperation> operation, std::vector<std::int64_t>* seen) -> Routine {
    // Completed between frames 1 and 2, so the routine goes on in frame 2.
    co_await operation;
    seen->push_back(App::FrameCount());
    // A stopped routine counts as finished for whoever waits on it: the ticker is stopped after
    // frame 3, and this resumes in frame 4.
    co_await other;
    seen->push_back(App::FrameCount());
    co_await RoutineHandle();  // empty: continues at once
    co_await operation;  // done: continues at once
    seen->push_back(App::FrameCount());
    // Awaiting a null operation is logged and the routine does not continue, so -1 never reaches
    // the list.
    co_await std::shared_ptr<PendingOperation>();
    seen->push_back(-1);
  };
  host.StartRoutine(body(ticker, op, &frames));
  App::Frame(0.1f);
  op->Complete();
  App::Frame(0.1f);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{2}));
  App::Frame(0.1f);
  ticker.Stop();
  App::Frame(0.1f);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{2, 4, 4}));
  EXPECT_EQ(console_.Count("a routine awaited a null operation"), 1u);
}

TEST_F(RoutineTest, ComponentRoutinesStopWithDeactivationAndDestructionNotDisable) {
  struct Counter : Component {
    ENGINE_OBJECT_TYPE(Counter, Component, "Test.Counter")
  };
  // Lives inside the coroutine's frame, so its destructor shows the moment a stopped routine's
  // locals are released.
  struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
  };
  auto body = [](int* steps, bool* destroyed) -> Routine {
    Guard g{destroyed};
    while (true) {
      ++*steps;
      co_await WaitFrame();
    }
  };
  SceneObject* go = SceneObject::Create("owner");
  auto* c = go->AddComponent<Counter>();
  int steps = 0;
  bool frameGone = false;
  c->StartRoutine(body(&steps, &frameGone));
  c->SetEnabled(false);
  App::Frame(0.1f);
  EXPECT_EQ(steps, 2);  // disabling the component does not stop it
  go->SetActive(false);
  // Deactivation releases the routine inside SetActive, without waiting for a frame.
  EXPECT_TRUE(frameGone);
  App::Frame(0.1f);
  EXPECT_EQ(steps, 2);

  // Starting on an inactive object does not throw; it logs the reason and returns a handle that is
  // not running.
  EXPECT_FALSE(c->StartRoutine(body(&steps, &frameGone)).IsRunning());
  EXPECT_EQ(console_.Count("Routine couldn't be started on Test.Counter on 'owner': the object 'owner' is inactive"), 1u);

  go->SetActive(true);
  // The first routine's guard has set the flag, so it must be cleared before the second one can
  // prove anything.
  frameGone = false;
  c->StartRoutine(body(&steps, &frameGone));
  Destroy(go);
  App::Frame(0.1f);
  EXPECT_TRUE(frameGone);
}

TEST_F(RoutineTest, StopAllFromInsideARunningRoutine) {
  RoutineHost host;
  int steps = 0;
  host.StartRoutine(Steps(&steps, &WaitFrame));
  auto stopper = [](RoutineHost* h, bool* after) -> Routine {
    co_await WaitFrame();
    // The calling routine is among those stopped, but its frame cannot be released while it is
    // still executing.
    h->StopAllRoutines();
    *after = true;  // the current step finishes; the routine ends at its next wait
    co_await WaitFrame();
    *after = false;
  };
  bool after = false;
  host.StartRoutine(stopper(&host, &after));
  App::Frame(0.1f);
  App::Frame(0.1f);
  EXPECT_TRUE(after);
  // The second frame gives both routines a chance to resume wrongly; the count and the unchanged
  // flag show that neither did.
  EXPECT_EQ(host.RunningRoutineCount(), 0u);
  EXPECT_EQ(steps, 2);  // stopped in the first frame, after its own step
}

}  // namespace
}  // namespace engine::testing
