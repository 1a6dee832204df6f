/*
 * Drives the engine's static App, RenderLayers and Paths interfaces and checks the state they
 * report. The App tests call Frame or Run, which advance the frame counter and the virtual and
 * real clocks, and use small components and a routine to call back into App from inside a frame.
 * Because that state belongs to the process and not to an object, a value set by one step is still
 * there for the next, and several checks depend on it. The layer and path tests run without the
 * engine fixture.
 */
#include "platform/engine/app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine_fixture.h"
#include "platform/engine/paths.h"
#include "platform/engine/render_layers.h"
#include "platform/engine/routine_host.h"

namespace engine::testing {
namespace {

using AppTest = EngineTest;

TEST_F(AppTest, VirtualClockFollowsTheFramesExactly) {
  EXPECT_EQ(App::FrameCount(), 0);
  // The scale affects only the virtual clock: two frames of 0.25 s at scale 2 give a delta of 0.5
  // and a time of 1.0, while real time reaches 0.5. These are all exact in binary, so plain
  // equality works.
  App::SetTimeScale(2.0f);
  App::Frame(0.25f);
  App::Frame(0.25f);
  EXPECT_EQ(App::FrameCount(), 2);
  EXPECT_EQ(App::DeltaTime(), 0.5f);
  EXPECT_EQ(App::RealDeltaTime(), 0.25f);
  EXPECT_EQ(App::Time(), 1.0f);
  EXPECT_EQ(App::RealFrameTime(), 0.5f);
  EXPECT_EQ(App::RealTime(), 0.5f);

  // NaN fails every ordered comparison, so a check for negative values alone would let it through.
  // The frame count below stays at 2, which shows that a refused frame is not counted.
  for (float bad : {-0.1f, std::nanf(""), INFINITY}) EXPECT_THROW(App::Frame(bad), std::invalid_argument);
  EXPECT_THROW(App::SetTimeScale(-1), std::invalid_argument);
  EXPECT_EQ(App::FrameCount(), 2);

  App::Reset();
  EXPECT_EQ(App::FrameCount(), 0);
  EXPECT_EQ(App::TimeScale(), 1.0f);
}

TEST_F(AppTest, FramesCannotNestAndResetIsRefusedInsideAFrame) {
  struct Nester : Component {
    ENGINE_OBJECT_TYPE(Nester, Component, "Test.Nester")
    int refusals = 0;
    // Each refusal is caught here and counted, so one Update can try both calls and the test can
    // expect exactly 2.
    void Update() override {
      try {
        App::Frame(0.1f);
      } catch (const std::logic_error&) {
        ++refusals;
      }
      try {
        App::Reset();
      } catch (const std::logic_error&) {
        ++refusals;
      }
    }
  };
  auto* n = SceneObject::Create("n")->AddComponent<Nester>();
  App::Frame(0.1f);
  EXPECT_EQ(n->refusals, 2);
  EXPECT_FALSE(App::InFrame());

  // Between frames too: a routine's first step runs inside StartRoutine.
  auto nester = []() -> Routine {
    try {
      App::Frame(0.1f);
    } catch (const std::logic_error& e) {
      ConsoleWrite(ConsoleType::Info, e.what());
    }
    // This throw is left uncaught on purpose. It ends the routine, and its message is expected in
    // the console, not at the caller of StartRoutine.
    App::Reset();
    co_return;
  };
  n->StartRoutine(nester());
  EXPECT_EQ(console_.Count("App::Frame cannot run inside a frame, a lifecycle hook or a routine"), 1u);
  EXPECT_EQ(console_.Count("cannot be reset inside a frame, a lifecycle hook or a routine"), 1u);
}

TEST_F(AppTest, RunStopsOnQuitAndRaisesQuittingOnce) {
  int quitting = 0;
  App::Quitting().Add([&] { ++quitting; });
  struct Quitter : Component {
    ENGINE_OBJECT_TYPE(Quitter, Component, "Test.Quitter")
    void Update() override {
      // The counter already includes the running frame, so Quit is called during the fifth one.
      // That frame still counts, and Run returns 5. The second call must not raise Quitting again.
      if (App::FrameCount() == 5) {
        App::Quit();
        App::Quit();
      }
    }
  };
  SceneObject::Create("q")->AddComponent<Quitter>();
  RunOptions fast;
  fast.realTime = false;
  fast.stepSeconds = 0.1f;
  EXPECT_EQ(App::Run(fast), 5);
  EXPECT_EQ(quitting, 1);
  EXPECT_TRUE(App::IsQuitRequested());
  EXPECT_EQ(App::Run(fast), 0);  // a quit request sticks
  App::Quit();
  EXPECT_EQ(quitting, 1);
}

TEST_F(AppTest, RunBudgets) {
  RunOptions fast;
  fast.realTime = false;
  fast.stepSeconds = 0.5f;
  fast.maxFrames = 3;
  EXPECT_EQ(App::Run(fast), 3);
  // Zero lifts the frame limit, leaving the seconds as the only budget.
  fast.maxFrames = 0;
  fast.maxSeconds = 2.0;
  // The budget counts from the start of this Run: the clock already stands at 1.5 s from the three
  // frames before, and four more still fit. The total is then 3 + 4 = 7.
  EXPECT_EQ(App::Run(fast), 4);  // virtual seconds: 4 frames of 0.5 s
  EXPECT_EQ(App::FrameCount(), 7);

  // Real-time pacing: about 100 frames a second, and the wall clock drives real time.
  RunOptions paced;
  paced.frameRate = 100;
  paced.maxSeconds = 0.2;
  auto begin = std::chrono::steady_clock::now();
  std::int64_t frames = App::Run(paced);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_GE(took, 0.19);
  EXPECT_GE(frames, 10);
  // At 100 frames a second, 0.2 s holds 20 frames, plus one at the edge. The lower bound of 10
  // leaves room for a busy machine.
  EXPECT_LE(frames, 21);
  EXPECT_GE(App::RealTime(), 0.19f);
}

TEST_F(AppTest, PlatformHooks) {
  App::OpenWebAddress("https://example.invalid/update");
  EXPECT_EQ(console_.Count("Open URL: https://example.invalid/update"), 1u);
  std::string opened;
  // Once a handler is set it receives the address; before that, the address was only written to
  // the console.
  App::SetWebAddressHandler([&](const std::string& url) { opened = url; });
  App::OpenWebAddress("https://example.invalid/a");
  EXPECT_EQ(opened, "https://example.invalid/a");

  EXPECT_EQ(App::PlatformName(), "Linux");
  App::SetPlatformName("TestOS");
  EXPECT_EQ(App::PlatformName(), "TestOS");

  int inputs = 0;
  App::InputPhase().Add([&] { ++inputs; });
  App::Frame(0.1f);
  EXPECT_EQ(inputs, 1);
}

TEST(RenderLayersTest, NamesAndNumbers) {
  EXPECT_EQ(RenderLayers::LayerByName("Default"), 0);
  int battle = RenderLayers::LayerByName("Battle");
  int ui = RenderLayers::LayerByName("UI");
  EXPECT_GE(battle, 0);
  EXPECT_GE(ui, 0);
  EXPECT_NE(battle, ui);
  EXPECT_EQ(RenderLayers::LayerName(battle), "Battle");
  EXPECT_EQ(RenderLayers::LayerByName("Nope"), -1);
  EXPECT_EQ(RenderLayers::LayerByName(""), -1);
  // Layer numbers run from 0 to 31. Lookups outside that range answer with an empty name, whereas
  // Define throws.
  EXPECT_EQ(RenderLayers::LayerName(32), "");
  EXPECT_EQ(RenderLayers::LayerName(-1), "");

  RenderLayers::Define(20, "Effects");
  EXPECT_EQ(RenderLayers::LayerByName("Effects"), 20);
  // "Effects" already belongs to layer 20. A second layer of that name would make LayerByName
  // ambiguous.
  EXPECT_THROW(RenderLayers::Define(21, "Effects"), std::invalid_argument);
  EXPECT_THROW(RenderLayers::Define(32, "Far"), std::out_of_range);
  EXPECT_THROW(RenderLayers::Define(3, ""), std::invalid_argument);
}

TEST(PathsTest, ConfiguredPerRunWithDefaults) {
  // The trailing slash is dropped, so joined paths such as the built-in folder below get a single
  // separator.
  Paths::SetBundleFolder("/srv/game/data/");
  EXPECT_EQ(Paths::BundleFolder(), "/srv/game/data");
  EXPECT_EQ(Paths::BuiltInFolder(), "/srv/game/data/bundle");  // follows data unless set
  Paths::SetBuiltInFolder("/opt/bundle");
  EXPECT_EQ(Paths::BuiltInFolder(), "/opt/bundle");
  Paths::SetPersistentFolder("/var/lib/game");
  EXPECT_EQ(Paths::PersistentFolder(), "/var/lib/game");

  Paths::SetBundleFolder("");
  Paths::SetBuiltInFolder("");
  Paths::SetPersistentFolder("");
  // The front of the default path depends on the machine, so only its ending is compared.
  EXPECT_EQ(Paths::BundleFolder().substr(Paths::BundleFolder().size() - 5), "/data");
  EXPECT_FALSE(Paths::PersistentFolder().empty());
}

}  // namespace
}  // namespace engine::testing
