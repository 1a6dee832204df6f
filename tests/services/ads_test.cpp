/*
 * Drives a rewarded ad from the controller through the SDK bridge to a simulated host activity,
 * and follows the host's messages back to the listener. The fixture connects the three and counts
 * rewards and closes through the controller's callbacks. A show call reaches the host at once, but
 * its outcome is reported over later frames, so tests run frames before they check the result.
 * What the ad left behind is read from three places: the host's call list, the tracked analytics
 * events and the log. The last test works without the fixture, because it needs a process with no
 * host activity.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/scene_object.h"
#include "services/iron_listener.h"
#include "services/iron_sdk.h"
#include "services/iron_sdk_controller.h"
#include "services_fixture.h"

namespace {

using Halvern::ChannelType;
using Halvern::IronSdkController;
using engine::vendors::AnalyticsService;
using engine::vendors::HostActivity;
using engine::vendors::HostMessage;

// The advertising events tracked so far: name and properties as JSON text.
std::vector<std::pair<std::string, std::string>> AdEvents() {
  // The list is built anew on each call, so a result kept in a variable is a snapshot that later
  // events do not change.
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& record : AnalyticsService::Get().Records()) {
    // Records of another kind, such as userSet, are left out. The properties are compared as
    // dumped text, so the order of the keys counts as well as their values.
    if (record["kind"] == "track") out.emplace_back(record["event"], record["properties"].dump());
  }
  return out;
}

class AdsTest : public servicestest::ServicesTest {
 protected:
  // The controller's two numbers come back in the events: pveId 3 as "lev":3 and maxPveId 9 as
  // "max_lev":9. The name of the listener's object matters too, since the bridge test expects it
  // as the host's message target.
  void SetUp() override {
    ServicesTest::SetUp();
    controller_ = engine::SceneObject::Create("Sdk")->AddComponent<IronSdkController>();
    controller_->pveId = 3;
    controller_->maxPveId = 9;
    listener_ = engine::SceneObject::Create("AdListener")->AddComponent<Halvern::IronListener>();
    Halvern::IronSdk::GetInstance().Iron_SetListener(listener_);
    controller_->onRewarded = [this] { ++rewards_; };
    controller_->onCloseOrError = [this] { ++closes_; };
  }
  HostActivity& Host() { return *HostActivity::Current(); }
  // Shows an ad and runs frames until its close or failure has been reported.
  void ShowAndFinish() {
    // A timeout in the ASSERT below leaves only this helper, and the calling test goes on to its
    // own checks. closes_ is not set back here, so a second call in the same test would return
    // without waiting.
    controller_->ShowAd("shop", "daily gem", 1);
    ASSERT_TRUE(RunUntil([&] { return closes_ > 0; }));
  }

  IronSdkController* controller_ = nullptr;
  Halvern::IronListener* listener_ = nullptr;
  int rewards_ = 0;
  int closes_ = 0;
};

// The full text of the click event for the fixture's stage numbers and the "shop" / "daily gem"
// position. A property that moves, even with the same value, breaks the comparison.
const std::string kClick =
    R"({"lev":3,"ad_type":"激励视频","ad_position_type":"shop","ad_position":"daily gem","max_lev":9})";

TEST_F(AdsTest, ShowAdInTheGlobalChannelShowsAndSendsTheClickEvent) {
  controller_->ShowAd("shop", "daily gem", 7);
  EXPECT_TRUE(log_->Has("展示广告"));
  EXPECT_EQ(Host().CallsOf("Iron_ShowAd").size(), 1u);
  // No frame has run since ShowAd, so the click event has to be tracked inside that call. The
  // ASSERT guards the index 0 below.
  ASSERT_FALSE(AdEvents().empty());
  EXPECT_EQ(AdEvents()[0], std::make_pair(std::string("gt_ad_button_click"), kClick));
  EXPECT_EQ(controller_->posType, "shop");
  EXPECT_EQ(controller_->posDesc, "daily gem");

  // Not ready: nothing is shown, the click is still counted.
  Host().SetAnswer("Iron_IsRewardReady", false);
  controller_->ShowAd("wheel", "spin", 0);
  EXPECT_TRUE(log_->Has("IronSdk.GetInstance().Iron_IsRewardReady():false"));
  // The host's call list is cumulative: the one entry is from the first show, and the refused one
  // added nothing.
  EXPECT_EQ(Host().CallsOf("Iron_ShowAd").size(), 1u);
  EXPECT_EQ(AdEvents().back().first, "gt_ad_button_click");
  EXPECT_EQ(controller_->posType, "wheel");
  EXPECT_FALSE(controller_->AdReady());
}

TEST_F(AdsTest, ShowAdOutsideTheGlobalChannelsDoesNothing) {
  controller_->posType = "before";
  controller_->canGetReward = true;
  // The channel changes after the controller was created, so it is ShowAd itself that has to check
  // the channel on each call.
  Halvern::Setting::Channeltype = ChannelType::NORMAL;
  controller_->ShowAd("shop", "daily gem", 1);
  // A refused call still clears the reward flag but leaves the position alone. A flag left over
  // from before therefore does not survive it.
  EXPECT_FALSE(controller_->canGetReward);
  EXPECT_EQ(controller_->posType, "before");
  EXPECT_TRUE(Host().CallsOf("Iron_ShowAd").empty());
  EXPECT_TRUE(AnalyticsService::Get().Records().empty());
  EXPECT_FALSE(controller_->AdReady());
}

TEST_F(AdsTest, AConfirmedRewardIsGrantedOnceWhenTheAdCloses) {
  ShowAndFinish();
  // The extra frames give a second grant or close the chance to show up before the counters are
  // compared with 1.
  Frames(3);
  EXPECT_EQ(rewards_, 1);
  EXPECT_EQ(closes_, 1);
  EXPECT_FALSE(controller_->canGetReward);
  // Both callbacks are emptied once the ad is over, so a caller has to set them again before each
  // show.
  EXPECT_FALSE(controller_->onRewarded);
  EXPECT_FALSE(controller_->onCloseOrError);
  const auto events = AdEvents();
  // The three events are the click, the show and the end of the show, in that order.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1], std::make_pair(std::string("gt_ad_show"),
                                      std::string(R"({"lev":3,"ad_type":"激励视频","ad_position_type":"shop",)"
                                                  R"("ad_position":"daily gem","max_lev":9,"rit_scene":0})")));
  // In this event "result" stands before "max_lev", while the show event puts "rit_scene" after
  // it. Both orders are part of the expected text.
  EXPECT_EQ(events[2], std::make_pair(std::string("gt_ad_show_end"),
                                      std::string(R"({"lev":3,"ad_type":"激励视频","ad_position_type":"shop",)"
                                                  R"("ad_position":"daily gem","result":"success","max_lev":9})")));
  for (const char* line : {"OnRewardAdOpen msg:rewarded", "OnRewardAdStart msg:rewarded", "OnRewardAdShowSuccess msg:rewarded",
                           "OnReceiveReward msg:rewarded", "OnRewardAdEnd msg:rewarded", "OnRewardAdClose msg:rewarded"}) {
    EXPECT_TRUE(log_->Has(line)) << line;
  }
}

TEST_F(AdsTest, AnAdClosedWithoutTheRewardMessageGrantsNothing) {
  // These replies replace the host's usual sequence, and OnReceiveReward is missing on purpose.
  // The close arrives alone, which must count as a close but not as a reward.
  Host().SetReplies("Iron_ShowAd", {{"OnRewardAdOpen", "x"}, {"OnRewardAdClose", "closed early"}});
  ShowAndFinish();
  EXPECT_EQ(rewards_, 0);
  EXPECT_EQ(closes_, 1);
  EXPECT_TRUE(log_->Has("OnReceiveReward 消息没有下发不能给奖励:closed early"));
  for (const auto& [name, properties] : AdEvents()) EXPECT_NE(name, "gt_ad_show_end");
  // The callback of that ad does not fire for a later, stray reward.
  Host().Send({"OnReceiveReward", "late"});
  // The late reward is followed by a late close because the reward is granted on closing. If the
  // callback had survived the first close, this pair would raise rewards_ to 1.
  Host().Send({"OnRewardAdClose", "late"});
  Frames(4);
  EXPECT_EQ(rewards_, 0);
}

TEST_F(AdsTest, AFailedShowReportsAnErrorEndAndCloses) {
  // No OnRewardAdClose is sent here, so the single close counted below comes from the failure
  // message alone.
  Host().SetReplies("Iron_ShowAd", {{"OnReceivePlacementInfo", "p"}, {"OnRewardAdShowFail", "no fill"}});
  ShowAndFinish();
  EXPECT_EQ(rewards_, 0);
  EXPECT_EQ(closes_, 1);
  EXPECT_TRUE(log_->Has("OnRewardAdShowFail msg:no fill"));
  EXPECT_EQ(AdEvents().back(), std::make_pair(std::string("gt_ad_show_end"),
                                              std::string(R"({"lev":3,"ad_type":"激励视频","ad_position_type":"shop",)"
                                                          R"("ad_position":"daily gem","result":"error","max_lev":9})")));
}

TEST_F(AdsTest, InitUsesTheChannelsKeyAndAvailabilitySendsTheAdSendEvent) {
  core::Settings::Global().Set("ad_app_key_android", "0a1b2c3d");
  core::Settings::Global().Set("ad_app_key_ios", "ffff0000");
  controller_->Init();
  EXPECT_TRUE(log_->Has("Iron广告插件初始化"));
  // Both keys are set, and the fixture's channel picks the Android one. After the switch to
  // Gl_Ios_KR further down, the same call passes the iOS key.
  EXPECT_EQ(Host().CallsOf("Iron_Init"), (std::vector<engine::vendors::HostCall>{{"Iron_Init", {"0a1b2c3d"}}}));
  // Availability is reported by the host some frames after Init, so the event cannot be read right
  // away.
  ASSERT_TRUE(RunUntil([] { return !AdEvents().empty(); }));
  EXPECT_EQ(AdEvents()[0], std::make_pair(std::string("gt_ad_send"),
                                          std::string(R"({"lev":3,"ad_type":"激励视频","ad_code":0,"max_lev":9})")));
  Halvern::Setting::Channeltype = ChannelType::Gl_Ios_KR;
  controller_->Init();
  EXPECT_EQ(Host().CallsOf("Iron_Init").back().args, std::vector<std::string>{"ffff0000"});

  // An availability of "false" must add no event. The total stays at two, one for each successful
  // Init.
  listener_->onRewardedVideoAvailabilityChanged("false");
  Frames(3);
  EXPECT_EQ(AdEvents().size(), 2u);  // the second init's availability only
  core::Settings::Global().Set("ad_app_key_ios", "NOT-HEX!");
  controller_->Init();
  // The malformed key stops Init before the host is called, so the count stays at the two earlier
  // calls.
  EXPECT_EQ(Host().CallsOf("Iron_Init").size(), 2u);
  EXPECT_FALSE(LogMentions("0a1b2c3d"));
  EXPECT_FALSE(LogMentions("ffff0000"));
  // The settings are global to the process, so the keys are removed to keep them out of later
  // tests.
  core::Settings::Global().Remove("ad_app_key_android");
  core::Settings::Global().Remove("ad_app_key_ios");
}

TEST_F(AdsTest, TheBridgeForwardsEveryCallToTheHostByName) {
  auto& sdk = Halvern::IronSdk::GetInstance();
  // Forgets what SetUp made the bridge call, so that the complete list can be compared below.
  Host().ClearCalls();
  sdk.Iron_InitDelegate();
  sdk.Iron_Check();
  sdk.Iron_SetAdapterDebug();
  sdk.Iron_SetUserID("u7");
  sdk.Iron_StartNetwokCheck();
  sdk.Iron_GetPlacementInfo();
  sdk.Log_SetUserId("u7");
  sdk.Log_LogoutCall();
  sdk.EventV3("lvl", R"({"a":1})");
  // Nine bridge calls lead to six host calls: Iron_GetPlacementInfo, Log_SetUserId and
  // Log_LogoutCall do not appear. Some host names differ from the bridge's: Iron_InitDelegate
  // arrives as Iron_SetListener and EventV3 as SendLog. The host looks methods up by these exact
  // spellings.
  EXPECT_EQ(Host().Calls(), (std::vector<engine::vendors::HostCall>{{"Iron_SetListener", {}},
                                                                    {"Iron_Check", {}},
                                                                    {"Iron_SetAdapterDebug", {}},
                                                                    {"Iron_SetUserId", {"u7"}},
                                                                    {"Iron_StartNetWorkCheck", {}},
                                                                    {"SendLog", {"lvl", R"({"a":1})"}}}));
  EXPECT_EQ(Host().MessageTarget(), "AdListener");
  sdk.Iron_SetListener(nullptr);
  EXPECT_TRUE(log_->Has("set ZudirListener error, listener is null"));
}

TEST(AdsBridge, WithoutAHostActivityTheListenerIsRefused) {
  // Presence and loggers are process-wide and no fixture restores them here, so the end of the
  // test removes the logger, resets the application and switches the activity back on.
  HostActivity::SetPresent(false);
  auto log = std::make_shared<servicestest::LogLines>();
  Halvern::Log::AddLogger(log);
  auto* listener = engine::SceneObject::Create("L")->AddComponent<Halvern::IronListener>();
  Halvern::IronSdk::GetInstance().Iron_SetListener(listener);
  EXPECT_TRUE(log->Has("setListener error, current activity is null"));
  // With no activity to ask, readiness is reported as false instead of raising an error.
  EXPECT_FALSE(Halvern::IronSdk::GetInstance().Iron_IsRewardReady());
  Halvern::Log::RemoveLogger(log);
  engine::App::Reset();
  HostActivity::SetPresent(true);
}

}  // namespace
