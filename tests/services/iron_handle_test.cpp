/*
 * Checks the start of the game: a handle pings the configured collectors, starts analytics with
 * the one that answers first, adds the SDK controller to a parent object and then calls the
 * launcher. A local server plays both collectors and can delay or fail either of them. The choice
 * itself is also tested alone, as a plain function of the measured times.
 */
#include <string>
#include <vector>

#include "platform/engine/scene_object.h"
#include "services/game_launch.h"
#include "services/iron_handle.h"
#include "services/iron_sdk_controller.h"
#include "services_fixture.h"

namespace {

using Halvern::IronHandle;
using engine::vendors::AnalyticsService;

// Stands in for the game's launcher and only counts, so a second launch would show as 2.
class CountingLauncher final : public engine::Component, public Halvern::GameLaunch {
  ENGINE_OBJECT_TYPE(CountingLauncher, engine::Component, "Test.CountingLauncher")

 public:
  void Launch() override { ++launches; }
  int launches = 0;
};

class IronHandleTest : public servicestest::ServicesTest {
 protected:
  // An IronHandle with the two collectors "<host>/a" and "<host>/b" and a launcher.
  IronHandle* MakeHandle() {
    engine::SceneObject* object = engine::SceneObject::Create("Launch");
    launcher_ = object->AddComponent<CountingLauncher>();
    core::Settings::Global().Set("collector_servers", Host() + "/a, " + Host() + "/b");
    parent_ = engine::SceneObject::Create("SdkParent");
    // The fields are set before the component is created, as a scene file does.
    object->SetActive(false);
    IronHandle* handle = object->AddComponent<IronHandle>();
    handle->_GameLauncher = launcher_;
    handle->Trans_Parent = parent_;
    object->SetActive(true);
    return handle;
  }
  CountingLauncher* launcher_ = nullptr;
  engine::SceneObject* parent_ = nullptr;
};

TEST_F(IronHandleTest, PicksTheFasterCollectorStartsAnalyticsAndLaunchesOnce) {
  struct Case {
    std::vector<std::pair<std::string, double>> delays;
    std::vector<std::pair<std::string, int>> statuses;
    std::string chosen;  // "a" or "b"
  };
  // A delay of 0.4 on one collector makes the other the faster one. When both fail, the start must
  // not hang, so the first in the list is used.
  const std::vector<Case> cases{
      {{{"/a/", 0.4}}, {}, "b"},          // the second answers first
      {{{"/b/", 0.4}}, {}, "a"},          // the first answers first
      {{}, {{"/a/", 503}}, "b"},          // a failed ping is skipped
      {{}, {{"/a/", 503}, {"/b/", 500}}, "a"},  // none answers: the first is used
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen + std::to_string(c.delays.size()) + std::to_string(c.statuses.size()));
    engine::App::Reset();
    AnalyticsService::Get().Reset();
    if (server_) server_->Stop();
    devserver::ContentOptions options;
    options.delays = c.delays;
    options.statuses = c.statuses;
    StartServer(options);
    IronHandle* handle = MakeHandle();
    EXPECT_EQ(IronHandle::mInstance, handle);
    ASSERT_TRUE(RunUntil([&] { return launcher_->launches > 0; }));
    EXPECT_EQ(handle->PreferredServer(), Host() + "/" + c.chosen);
    auto& analytics = AnalyticsService::Get();
    EXPECT_EQ(analytics.ServerUrl(), "https://" + Host() + "/" + c.chosen);
    EXPECT_TRUE(analytics.Inited());
    EXPECT_EQ(analytics.AutoTrackMask(), 51);
    // Both collectors are asked exactly once, so the slower or failing one is neither skipped nor
    // tried again.
    EXPECT_EQ(server_->RequestCount("/a/ping"), 1);
    EXPECT_EQ(server_->RequestCount("/b/ping"), 1);
    EXPECT_NE(parent_->GetComponent<Halvern::IronSdkController>(), nullptr);
    // The launch has already happened. These frames would reveal a second one, for instance from a
    // ping that ends late.
    Frames(3);
    EXPECT_EQ(launcher_->launches, 1);
  }
}

TEST_F(IronHandleTest, ASecondHandleDestroysItselfAndOtherChannelsStartNothing) {
  StartServer();
  Halvern::Setting::Channeltype = Halvern::ChannelType::Ios_KR;
  IronHandle* first = MakeHandle();
  // A weak reference is needed here, because the object itself is expected to be gone after the
  // frames.
  const engine::Ref<engine::SceneObject> second(engine::SceneObject::Create("Second"));
  second->AddComponent<IronHandle>();
  Frames(20);
  // The first handle keeps its place as the instance even in a channel where it starts nothing.
  EXPECT_EQ(IronHandle::mInstance, first);
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_EQ(launcher_->launches, 0);
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_TRUE(AnalyticsService::Get().Records().empty());
}

}  // namespace

namespace {

TEST(PreferredCollector, TheFastestWinsTiesKeepTheEarlierAndSilenceKeepsTheFirst) {
  using Times = std::vector<std::optional<std::int64_t>>;
  // Each entry is a ping time, or empty for no answer. {30, 10} gives index 1, and {20, 20} stays
  // at 0 because a later time must be strictly smaller to win. Any answer beats none, even one too
  // large for 32 bits. An empty list also gives 0, which is then not a valid index into it.
  const std::vector<std::pair<Times, std::size_t>> cases{
      {{30, 10}, 1u},
      {{10, 30}, 0u},
      {{20, 20}, 0u},
      {{std::nullopt, 50}, 1u},
      {{std::nullopt, std::nullopt}, 0u},
      {{std::int64_t{1} << 40, std::nullopt}, 0u},
      {{}, 0u},
  };
  for (const auto& [times, chosen] : cases) EXPECT_EQ(Halvern::PreferredCollector(times), chosen);
}

}  // namespace
