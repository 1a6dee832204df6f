/*
 * Brings up analytics from the launch scene and then hands over to the launcher. OnCreate claims
 * mInstance, prepares the advertising objects and starts the StartAnalytics routine. That routine
 * times each collector, lets PreferredCollector choose one, configures the service and ends in
 * Launch. Failed pings do not stop the sequence, so the launcher is still reached.
 */
#include "services/iron_handle.h"

#include <chrono>
#include <limits>
#include <memory>

#include "app/log.h"
#include "core/settings.h"
#include "platform/engine/web/web_request.h"
#include "platform/vendors/analytics_service.h"
#include "services/game_launch.h"
#include "services/iron_listener.h"
#include "services/iron_sdk.h"
#include "services/iron_sdk_controller.h"
#include "services/setting.h"

namespace Halvern {
namespace {

// "a, b,,c" gives a, b and c: items are trimmed of spaces, and those left empty are dropped.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further comma the item runs to the end of the text; start then becomes size + 1,
    // which ends the loop.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string item = text.substr(start, comma - start);
    const auto first = item.find_first_not_of(' ');
    const auto last = item.find_last_not_of(' ');
    if (first != std::string::npos) out.push_back(item.substr(first, last - first + 1));
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::size_t PreferredCollector(const std::vector<std::optional<std::int64_t>>& millis) {
  std::size_t preferred = 0;
  std::int64_t best = std::numeric_limits<std::int32_t>::max();
  for (std::size_t i = 0; i < millis.size(); ++i) {
    // For {120, none, 80, 80} the best goes from 120 to 80 at index 2. The strict comparison keeps
    // index 3 from replacing it, so the result is 2.
    if (millis[i] && *millis[i] < best) {
      best = *millis[i];
      preferred = i;
    }
  }
  return preferred;
}

void IronHandle::OnCreate() {
  // A duplicate returns before touching the listener, the controller or the routine.
  if (mInstance != nullptr && mInstance != this) {
    engine::Destroy(GetSceneObject());
    return;
  }
  mInstance = this;
  GetSceneObject()->SetSurvivesSceneChange(true);
  if (Setting::IsGlobal()) {
    // An IronListener already on the object is reused, so a second one is not added.
    IronListener* listener = GetSceneObject()->GetComponent<IronListener>();
    if (listener == nullptr) listener = GetSceneObject()->AddComponent<IronListener>();
    IronSdk::GetInstance().Iron_SetListener(listener);
    IronSdk::GetInstance().Iron_InitDelegate();
  }
  engine::SceneObject* parent = Trans_Parent.Get();
  if (parent == nullptr) {
    parent = engine::SceneObject::Create("IronSdkController");
    Trans_Parent = parent;
  }
  if (parent->GetComponent<IronSdkController>() == nullptr) parent->AddComponent<IronSdkController>();
  if (!Setting::IsGlobal()) return;
  if (serverList.empty()) serverList = SplitList(core::Settings::Global().GetOr("collector_servers", ""));
  StartRoutine(StartAnalytics());
}

void IronHandle::OnDestroyed() {
  // A destroyed duplicate must not clear the pointer to the surviving instance.
  if (mInstance == this) mInstance = nullptr;
}

engine::Routine IronHandle::StartAnalytics() {
  if (serverList.empty()) Log::Error("IronHandle: no collector address is configured (\"collector_servers\")");
  // serverList is public and could change while the routine waits; the copy keeps the indices of
  // millis matched to the addresses.
  const std::vector<std::string> candidates = serverList;
  std::vector<std::optional<std::int64_t>> millis;
  for (const std::string& server : candidates) {
    const auto start = std::chrono::steady_clock::now();
    auto ping = engine::WebRequest::Get("https://" + server + "/ping", kPingTimeoutSeconds);
    // Pings run in turn, so they do not compete with each other, but their waits add up: two
    // silent collectors can delay the launch by about 6 seconds.
    co_await std::shared_ptr<engine::PendingOperation>(ping);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (ping->Succeeded()) {
      Log::Info("collector " + server + " answered in " + std::to_string(elapsed) + " ms");
      millis.emplace_back(elapsed);
    } else {
      Log::Warn("collector " + server + " did not answer: " + ping->Error());
      // The empty entry keeps millis aligned with candidates; skipping it would shift the chosen
      // index.
      millis.emplace_back(std::nullopt);
    }
  }
  // PreferredCollector returns 0 for an empty list too, so that case must be caught before
  // indexing.
  const std::string preferred = candidates.empty() ? std::string() : candidates[PreferredCollector(millis)];
  preferred_ = preferred;
  auto& analytics = engine::vendors::AnalyticsService::Get();
  // The collector is reached over TLS only.
  analytics.SetServerUrl("https://" + preferred);
  analytics.Init(core::Settings::Global().GetOr("analytics_app_id", ""));
  analytics.ClearSuperProperties();
  analytics.EnableAutoTrack(kAutoTrackAll);
  Launch();
}

void IronHandle::Launch() {
  // The cast yields null both for an unset reference and for a component that does not implement
  // GameLaunch.
  auto* launcher = dynamic_cast<GameLaunch*>(_GameLauncher.Get());
  if (launcher == nullptr) {
    Log::Error("IronHandle: no launcher to start (_GameLauncher is not set)");
    return;
  }
  launcher->Launch();
}

}  // namespace Halvern
