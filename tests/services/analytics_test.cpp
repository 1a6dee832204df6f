/*
 * Checks what reaches the analytics, attribution and push services, and in which channels. Events
 * enter through the controllers or through the shared GameEvent dispatcher, are parsed from JSON
 * text or name/value pairs, and end up in in-memory records that the tests read back. Analytics
 * records are also written to a file, one JSON document per line. Push and attribution start up
 * over a few frames, so tests run frames before they look at the state of either.
 */
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/errors.h"
#include "platform/engine/scene_object.h"
#include "platform/vendors/service_record_file.h"
#include "services/apps_flyer_controller.h"
#include "services/fire_base_controller.h"
#include "services/game_event.h"
#include "services/iron_sdk_controller.h"
#include "services_fixture.h"

namespace {

using Halvern::ChannelType;
using Halvern::IronSdkController;
using Halvern::LogLevel;
using engine::vendors::AnalyticsService;
using engine::vendors::AttributionService;
using engine::vendors::PushMessaging;

class AnalyticsTest : public servicestest::ServicesTest {
 protected:
  IronSdkController* Controller() {
    return engine::SceneObject::Create("Sdk")->AddComponent<IronSdkController>();
  }
  // Reads the record file back in the order of its lines. A file that cannot be opened gives an
  // empty list, while a line that is not JSON throws out of parse and fails the test.
  std::vector<nlohmann::json> FileLines() const {
    std::ifstream in(engine::vendors::ServiceRecordFile::Path());
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(AnalyticsTest, OnlyTheGlobalChannelsRunTheServices) {
  struct Case {
    ChannelType channel;
    bool global;
    bool push;  // push messaging is channel 5 only
  };
  // Global and push are separate columns because they differ for one channel: Gl_Ios_KR runs
  // analytics and attribution but no push messaging.
  const std::vector<Case> cases{{ChannelType::NORMAL, false, false},     {ChannelType::Android_MB, false, false},
                                {ChannelType::Android_KR, false, false}, {ChannelType::Ios_KR, false, false},
                                {ChannelType::Gl_Ios_KR, true, false},   {ChannelType::Gl_Android_KR, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.channel));
    engine::App::Reset();
    ResetVendors();
    // The flag is static and does not belong to any object that App::Reset drops, so each case
    // puts it back to false before its own controller starts.
    AppsFlyerZeltra::AppsFlyerController::inited = false;
    core::Settings::Global().Set("attribution_dev_key", "abcdefghijABCDEFGHIJ12");
    Halvern::Setting::Channeltype = c.channel;
    EXPECT_EQ(Halvern::Setting::IsGlobal(), c.global);

    engine::SceneObject* object = engine::SceneObject::Create("Sdk");
    // The reference reads as null once its object is destroyed, so the check after the frames can
    // tell a removed component from a removed object.
    const engine::Ref<engine::SceneObject> objectRef(object);
    auto* controller = object->AddComponent<IronSdkController>();
    // The instance is decided while the component is being added, before any frame has run.
    EXPECT_EQ(IronSdkController::mInstance == controller, c.global);
    // This is called in each channel while the component still exists. Outside the global ones the
    // call must be accepted and record nothing.
    controller->LogEvent("gt_test", R"({"a":1})");
    auto* push = engine::SceneObject::Create("Push")->AddComponent<Halvern::FireBaseController>();
    auto* attribution = engine::SceneObject::Create("Attr")->AddComponent<AppsFlyerZeltra::AppsFlyerController>();
    // Lets the push and attribution start-up finish and the rejected controller be removed before
    // the states are compared.
    Frames(3);
    attribution->AppsEvent("af_test", R"({"b":2})");
    Halvern::GameEvent::DispatchAnalyticsEvent("fb_test", {"k", "v"});
    // Outside the global channels the controller is gone at the end of the frame; its object stays.
    ASSERT_NE(objectRef.Get(), nullptr);
    EXPECT_EQ(objectRef->GetComponent<IronSdkController>() != nullptr, c.global);
    EXPECT_EQ(AnalyticsService::Get().Records().size(), c.global ? 1u : 0u);
    EXPECT_EQ(AttributionService::Get().Inited(), c.global);
    EXPECT_EQ(AttributionService::Get().Events().size(), c.global ? 1u : 0u);
    EXPECT_EQ(push->Inited(), c.push);
    EXPECT_EQ(PushMessaging::Get().LoggedEvents().size(), c.push ? 1u : 0u);
    EXPECT_EQ(PushMessaging::Get().Subscriptions(), c.push ? std::vector<std::string>{"Ravelmoor"} : std::vector<std::string>{});
    // The dispatcher is shared by all cases, so the push object is destroyed and a frame is run
    // before the next case dispatches its event.
    engine::Destroy(push->GetSceneObject());
    Frames(1);
  }
  core::Settings::Global().Remove("attribution_dev_key");
}

TEST_F(AnalyticsTest, LogEventTracksThePlainPropertiesAndWritesThemToTheRecordFile) {
  IronSdkController* controller = Controller();
  const std::string para = R"({"lev":3,"ad_type":"激励视频","ok":true,"rate":0.5})";
  controller->LogEvent("gt_ad_show", para);
  // The log line joins its parts without separators, so the name runs straight into the words
  // around it: "namegt_ad_showpara{...".
  EXPECT_TRUE(log_->HasAt(LogLevel::Debug, "logevent ------------------ event namegt_ad_showpara" + para));
  const auto& records = AnalyticsService::Get().Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["event"], "gt_ad_show");
  // ordered_json keeps the keys as they were written, so this also proves that tracking does not
  // sort them. The plain json type would put "ad_type" before "lev".
  EXPECT_EQ(records[0]["properties"].dump(), nlohmann::ordered_json::parse(para).dump());
  // tempDic holds the properties of the event just logged, one entry for each of the four keys.
  EXPECT_EQ(controller->tempDic.size(), 4u);
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["service"], "analytics");
  EXPECT_EQ(lines[0]["kind"], "track");
  EXPECT_EQ(lines[0]["properties"]["ad_type"], "激励视频");
  EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));
}

TEST_F(AnalyticsTest, TextsThatAreNotOneObjectOfPlainValuesRaiseAndTrackNothing) {
  IronSdkController* controller = Controller();
  // The texts cover an empty string, an array, a cut-off object, a nested object, a nested array,
  // a null value and a bare number. Only an object whose values are text, numbers or booleans is
  // accepted.
  for (const std::string bad : {"", "[1,2]", "{\"a\":", "{\"a\":{\"b\":1}}", "{\"a\":[1]}", "{\"a\":null}", "7"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(controller->LogEvent("e", bad), core::FormatError);
    EXPECT_THROW(controller->LogUserSet(bad), core::FormatError);
    EXPECT_THROW(controller->LogUserAdd(bad), core::FormatError);
    auto* attribution = AppsFlyerZeltra::AppsFlyerController::Instance();
    EXPECT_THROW(attribution->AppsEvent("e", bad), core::FormatError);
  }
  // Checked after all seven texts and four calls for each, so a call that recorded something
  // before it threw would be caught here.
  EXPECT_TRUE(AnalyticsService::Get().Records().empty());
  EXPECT_TRUE(AttributionService::Get().Events().empty());
}

TEST_F(AnalyticsTest, UserPropertiesAndTheFirstPropertyOfAnAddition) {
  IronSdkController* controller = Controller();
  controller->LogUserSet(R"({"name":"x"})");
  controller->LogUserSetOnce(R"({"first":1})");
  // An empty object has no first property, so nothing is added and nothing is thrown.
  controller->LogUserAdd("{}");
  // Only the first property counts: gold 5 is recorded and gems 7 is dropped. "First" means the
  // order in the text, as "gems" would come first alphabetically.
  controller->LogUserAdd(R"({"gold":5,"gems":7})");
  EXPECT_THROW(controller->LogUserAdd(R"({"gold":"lots"})"), core::FormatError);
  const auto& records = AnalyticsService::Get().Records();
  // Five calls leave three records: the empty addition adds none, and the one with a text as its
  // amount throws.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["kind"], "userSet");
  EXPECT_EQ(records[1]["kind"], "userSetOnce");
  EXPECT_EQ(records[2]["kind"], "userAdd");
  EXPECT_EQ(records[2]["property"], "gold");
  EXPECT_EQ(records[2]["amount"], 5.0);
}

TEST_F(AnalyticsTest, StageNumbersAreStoredAndLogged) {
  IronSdkController* controller = Controller();
  controller->OnPveIdChange(12);
  controller->OnPveIdMaxChange(40);
  EXPECT_EQ(controller->pveId, 12);
  EXPECT_EQ(controller->maxPveId, 40);
  EXPECT_TRUE(log_->Has("pveid 改变12"));
  EXPECT_TRUE(log_->Has("maxpveid 改变40"));
  EXPECT_EQ(controller->GetDeviceID(), AnalyticsService::Get().DeviceId());
  EXPECT_EQ(controller->GetDeviceID().size(), 32u);
}

TEST_F(AnalyticsTest, PushAnalyticsTakesNameValuePairsAndIgnoresAnOddLastElement) {
  auto* push = Halvern::FireBaseController::Instance();
  // The dependency check has to finish before the controller counts as initialized, and that takes
  // frames.
  Frames(2);
  ASSERT_TRUE(push->Inited());
  EXPECT_TRUE(log_->Has("firebasecontroller init!"));
  // Five strings make two pairs. "dangling" has no value after it and is dropped without an error.
  Halvern::GameEvent::DispatchAnalyticsEvent("level_end", {"lev", "3", "win", "1", "dangling"});
  const auto& events = PushMessaging::Get().LoggedEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].second, (std::vector<std::pair<std::string, std::string>>{{"lev", "3"}, {"win", "1"}}));

  std::string received;
  push->OnReceiveToken = [&](const std::string& token) { received = token; };
  PushMessaging::Get().ReceiveToken("secret-token-123");
  EXPECT_EQ(received, "secret-token-123");
  EXPECT_EQ(push->Token(), "secret-token-123");
  // One subscription is already there after start-up, as the channel test shows. The arrival of
  // the token adds the second.
  EXPECT_EQ(PushMessaging::Get().Subscriptions().size(), 2u);
  // The token is handed to the callback and kept in the controller, but it must not turn up in any
  // log line.
  for (const auto& line : log_->lines) EXPECT_EQ(line.text.find("secret-token-123"), std::string::npos) << line.text;

  PushMessaging::Get().ReceiveMessage({"Hi", "", "sender", "", {{"gift", "7"}}});
  EXPECT_TRUE(log_->Has("Received a new message"));
  EXPECT_TRUE(log_->Has("title: Hi"));
  EXPECT_TRUE(log_->Has("from: sender"));
  // The message has an empty body, and an empty field gets no line of its own in the log.
  EXPECT_FALSE(log_->Has("body: "));
  EXPECT_TRUE(log_->Has("  gift: 7"));
}

TEST_F(AnalyticsTest, UnavailablePushDependenciesAreAnErrorAndRegisterNothing) {
  // The result of the dependency check is set before the controller exists, because the check runs
  // during its start-up.
  PushMessaging::Get().checkResult = 3;
  auto* push = Halvern::FireBaseController::Instance();
  Frames(2);
  EXPECT_FALSE(push->Inited());
  EXPECT_EQ(push->dependencyStatus, 3);
  EXPECT_TRUE(log_->HasAt(LogLevel::Error, "Could not resolve all Firebase dependencies: 3"));
  // The controller adds its handler only after a successful check. Without one, dispatched events
  // simply reach nobody.
  EXPECT_TRUE(Halvern::GameEvent::AnalyticsEvent.Empty());
}

TEST_F(AnalyticsTest, AttributionStartsOncePerProcessAndNeedsAWellFormedKey) {
  AppsFlyerZeltra::AppsFlyerController::inited = false;
  core::Settings::Global().Set("attribution_dev_key", "short");
  auto* attribution = AppsFlyerZeltra::AppsFlyerController::Instance();
  Frames(2);
  EXPECT_FALSE(AttributionService::Get().Inited());
  // The rejected key is looked for in each log line, since the message about it must not quote its
  // value.
  for (const auto& line : log_->lines) EXPECT_EQ(line.text.find("short"), std::string::npos) << line.text;
  attribution->AppsEvent("af_purchase", R"({"price":1.5,"item":"gem","vip":false})");
  EXPECT_TRUE(log_->Has("AppsEvent"));
  // The event is recorded although the service was not started, so AppsEvent does not depend on
  // the key.
  ASSERT_EQ(AttributionService::Get().Events().size(), 1u);
  // Each value becomes text: 1.5 is sent as "1.5" and false as "false". The map sorts its keys, so
  // the order of the JSON text is lost here.
  EXPECT_EQ(AttributionService::Get().Events()[0].second,
            (std::map<std::string, std::string>{{"item", "gem"}, {"price", "1.5"}, {"vip", "false"}}));
  core::Settings::Global().Remove("attribution_dev_key");
}

}  // namespace
