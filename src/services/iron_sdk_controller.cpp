/*
 * Sends analytics events, runs the reward decision for rewarded ads and asks the back-end two
 * questions about age. For an ad, ShowAd clears canGetReward and stores the position, the
 * listener's messages then set the flag and report opening, closing or failure, and EndAd turns
 * the flag into callbacks. Ad events are built as JSON in SendAdEvent and go through LogEvent like
 * the scripts' own events, so both share tempDic. The back-end questions run as routines that wait
 * for a reply and then call the script's callback.
 */
#include "services/iron_sdk_controller.h"

#include <algorithm>
#include <cctype>

#include "app/log.h"
#include "core/errors.h"
#include "core/settings.h"
#include "platform/engine/scene_object.h"
#include "platform/vendors/analytics_service.h"
#include "services/backend_replies.h"
#include "services/backend_request.h"
#include "services/call_once.h"
#include "services/event_properties.h"
#include "services/iron_sdk.h"
#include "services/setting.h"

namespace Halvern {

using engine::vendors::AnalyticsService;

void IronSdkController::OnCreate() {
  // Outside the global channels only the controller goes: its node may carry other components.
  if (!Setting::IsGlobal()) {
    engine::Destroy(this);
    return;
  }
  if (mInstance != nullptr && mInstance != this) {
    // Returning here leaves mInstance on the first controller, which stays the one that listeners
    // and scripts reach.
    engine::Destroy(GetSceneObject());
    return;
  }
  mInstance = this;
  GetSceneObject()->SetSurvivesSceneChange(true);
}

void IronSdkController::OnDestroyed() {
  // A duplicate, or a component removed for its channel, was never stored in mInstance. The test
  // keeps its destruction from clearing the live controller's pointer.
  if (mInstance == this) mInstance = nullptr;
}

// Replaces tempDic as a whole, so no property of an earlier event is carried into the next one.
void IronSdkController::Convert(const std::string& para) { tempDic = ParseEventProperties(para); }

void IronSdkController::LogEvent(const std::string& eventName, const std::string& para) {
  Convert(para);
  if (!Setting::IsGlobal()) return;
  Log::Debug("logevent ------------------ event name" + eventName + "para" + para);
  AnalyticsService::Get().Track(eventName, tempDic);
}

void IronSdkController::LogUserSet(const std::string& para) {
  Convert(para);
  if (Setting::IsGlobal()) AnalyticsService::Get().UserSet(tempDic);
}

void IronSdkController::LogUserSetOnce(const std::string& para) {
  Convert(para);
  if (Setting::IsGlobal()) AnalyticsService::Get().UserSetOnce(tempDic);
}

void IronSdkController::LogUserAdd(const std::string& para) {
  Convert(para);
  // An empty object has no first property to read, so it must be caught before begin() is used.
  if (tempDic.empty() || !Setting::IsGlobal()) return;
  // ordered_json keeps insertion order, so this is the first property stored, not the first by
  // alphabet. With "gems" 2 stored before "coins" 5, only gems is raised, by 2.
  const auto first = tempDic.begin();
  if (!first->is_number()) throw core::FormatError("LogUserAdd: the value of \"" + first.key() + "\" is not a number");
  AnalyticsService::Get().UserAdd(first.key(), first->get<double>());
}

// The number is kept for later ad events, which send it as "lev"; the call itself sends no event.
void IronSdkController::OnPveIdChange(std::int32_t pveid) {
  pveId = pveid;
  Log::Info("pveid 改变" + std::to_string(pveid));
}

void IronSdkController::OnPveIdMaxChange(std::int32_t maxpveid) {
  maxPveId = maxpveid;
  Log::Info("maxpveid 改变" + std::to_string(maxpveid));
}

std::string IronSdkController::GetDeviceID() { return AnalyticsService::Get().DeviceId(); }

namespace {

// The key must have exactly 8 characters, and capitals fail: "12ab34cd" passes, "12AB34CD" does
// not. The lambda takes unsigned char because std::isdigit is undefined for negative values.
bool WellFormedAppKey(const std::string& key) {
  return key.size() == 8 &&
         std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isdigit(c) != 0 || (c >= 'a' && c <= 'f'); });
}

}  // namespace

void IronSdkController::Init() {
  if (!Setting::IsGlobal()) return;
  // Only two channels get past the test above, so whatever is not Gl_Ios_KR is the global Android
  // channel.
  const bool ios = Setting::IsChannel(ChannelType::Gl_Ios_KR);
  const char* setting = ios ? "ad_app_key_ios" : "ad_app_key_android";
  Log::Info("Iron广告插件初始化");
  const std::string key = core::Settings::Global().GetOr(setting, "");
  if (!WellFormedAppKey(key)) {
    // Names the setting and not its value, so a mistyped key does not reach the log either.
    Log::Error(std::string("the \"") + setting + "\" setting is missing or not 8 lower-case hexadecimal digits; ads stay off");
    return;
  }
  IronSdk::GetInstance().Iron_InitSdk(key);
}

nlohmann::ordered_json IronSdkController::Placement(const std::string& positionType, const std::string& posDes) const {
  return {{"ad_position_type", positionType}, {"ad_position", posDes}};
}

void IronSdkController::SendAdEvent(const std::string& eventName, const nlohmann::ordered_json& fields,
                                    const nlohmann::ordered_json& after) {
  // Insertion order makes the layout. With pveId 3, maxPveId 7 and a placement, the event reads
  // lev 3, ad_type, ad_position_type, ad_position, max_lev 7, then the `after` fields. A field
  // that repeats an earlier key overwrites the value in its old place.
  nlohmann::ordered_json event{{"lev", pveId}, {"ad_type", kAdType}};
  for (const auto& [key, value] : fields.items()) event[key] = value;
  event["max_lev"] = maxPveId;
  for (const auto& [key, value] : after.items()) event[key] = value;
  LogEvent(eventName, event.dump());
}

void IronSdkController::ShowAd(const std::string& positionType, const std::string& posDes, std::int32_t) {
  // Drops a confirmation left from before, so that it cannot pay for this ad.
  canGetReward = false;
  if (!Setting::IsGlobal()) return;
  IronSdk& sdk = IronSdk::GetInstance();
  const bool ready = sdk.Iron_IsRewardReady();
  if (ready) {
    Log::Info("展示广告");
    sdk.Iron_ShowRewardAd();
  } else {
    Log::Info("IronSdk.GetInstance().Iron_IsRewardReady():" + std::string(ready ? "true" : "false"));
  }
  // Sent whether or not an ad was ready: it reports the click, not the showing.
  SendAdEvent("gt_ad_button_click", Placement(positionType, posDes));
  // The service's later messages do not name the position, so the open, close and failure events
  // read it from here.
  posType = positionType;
  posDesc = posDes;
}

bool IronSdkController::AdReady() { return Setting::IsGlobal() && IronSdk::GetInstance().Iron_IsRewardReady(); }

void IronSdkController::Check() {
  Log::Info("IronSdk check: asking the advertising service to check its integration");
  IronSdk::GetInstance().Iron_Check();
}

void IronSdkController::AddAdButtonShowEvent(const std::string& positionType, const std::string& posDes) {
  SendAdEvent("gt_ad_button_show", Placement(positionType, posDes));
}

void IronSdkController::OnRewardAdOpen() {
  // "rit_scene" goes in as an `after` field so that it lands behind max_lev.
  SendAdEvent("gt_ad_show", Placement(posType, posDesc), {{"rit_scene", 0}});
}

void IronSdkController::OnRewardedVideoAvailable() {
  SendAdEvent("gt_ad_send", {{"ad_code", 0}});
}

void IronSdkController::OnRewardAdClose(const std::string& msg) {
  // The flag has to be read before EndAd, which resets it. Without a reward, no "gt_ad_show_end"
  // event is sent, only a log line.
  if (canGetReward) {
    nlohmann::ordered_json fields = Placement(posType, posDesc);
    fields["result"] = "success";
    SendAdEvent("gt_ad_show_end", fields);
  } else {
    Log::Info("OnReceiveReward 消息没有下发不能给奖励:" + msg);
  }
  EndAd();
}

void IronSdkController::OnRewardAdShowFail(const std::string&) {
  nlohmann::ordered_json fields = Placement(posType, posDesc);
  fields["result"] = "error";
  SendAdEvent("gt_ad_show_end", fields);
  // A reward message before the failure does not count: the ad was not watched.
  canGetReward = false;
  EndAd();
}

void IronSdkController::EndAd() {
  // The reward goes out only after the service's reward message, at most once per ad.
  const bool rewarded = canGetReward;
  canGetReward = false;
  if (rewarded) {
    CallOnce(onRewarded);
  } else {
    // Dropped unused, since otherwise it would still be set when a later ad earns a reward.
    onRewarded = nullptr;
  }
  // Runs on both paths, after the reward callback when there is one.
  CallOnce(onCloseOrError);
}

void IronSdkController::PostOpenPage() { StartRoutine(AskOpenPage()); }

void IronSdkController::PostAge(std::int32_t age) { StartRoutine(AskAge(age)); }

namespace {

// What the reader makes of a reply: its answer, or `failed` when the request failed or the
// reply is not JSON (both logged as a failure).
template <typename T, typename Reader>
std::optional<T> ReadReply(const BackendReply& reply, Reader read, T failed) {
  // Starts with the request's own error; an unreadable reply replaces it, so both failures end in
  // the same log line and return `failed`.
  std::string error = reply.error;
  if (reply.ok) {
    Log::Info("请求返回," + ReplyForLog(reply.body));
    try {
      return read(reply.body);
    } catch (const core::FormatError& e) {
      error = e.what();
    }
  }
  Log::Error("请求失败," + error);
  return failed;
}

}  // namespace

engine::Routine IronSdkController::AskOpenPage() {
  // Lives in the routine's frame, so the reference given to FetchBackend stays valid while the
  // routine waits.
  BackendReply reply;
  // Built before the await: GCC 12 cannot keep braced temporaries alive across it.
  std::vector<std::pair<std::string, std::string>> query{{"package_name", ApplicationIdentifier()}};
  co_await FetchBackend(kConfigPath, std::move(query), engine::WebForm{}, reply);
  // A failed request counts as false, so onOpenPage is still called and the script is not left
  // waiting.
  if (const auto show = ReadReply<bool>(reply, ReadAgePageReply, false)) CallOnce(onOpenPage, *show);
}

engine::Routine IronSdkController::AskAge(std::int32_t age) {
  BackendReply reply;
  std::vector<std::pair<std::string, std::string>> query{{"age", std::to_string(age)}, {"game_app_id", PublisherAppId()}};
  co_await FetchBackend(kAgePath, std::move(query), engine::WebForm{}, reply);
  // Failure gives "n", which is handed to onAgeLimit like an ordinary answer.
  const auto limit = ReadReply<std::string>(reply, ReadAgeLimitReply, "n");
  // onAgeLimit stays set after use.
  if (limit && onAgeLimit) onAgeLimit(*limit);
}

}  // namespace Halvern
