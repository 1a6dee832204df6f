/*
 * Connects the push service's events and the GameEvent hub to this component. The first frame asks
 * for a dependency check, and its answer drives all further setup in DependenciesChecked. From
 * then on tokens go to OnReceiveToken, messages go to the log and analytics events go to LogEvent.
 * Destruction undoes the subscriptions.
 */
#include "services/fire_base_controller.h"

#include "platform/engine/ref.h"
#include "services/game_event.h"
#include "services/setting.h"

namespace Halvern {

using engine::vendors::PushMessaging;

void FireBaseController::OnFirstFrame() {
  if (!Setting::IsChannel(ChannelType::Gl_Android_KR)) return;
  Log::Info("firebasecontroller init!");
  // The answer may come after this component is gone, so the callback holds a Ref and does nothing
  // when Get returns null.
  engine::Ref<FireBaseController> self(this);
  PushMessaging::Get().CheckAndFixDependencies([self](std::int32_t status) {
    if (FireBaseController* controller = self.Get()) controller->DependenciesChecked(status);
  });
}

void FireBaseController::DependenciesChecked(std::int32_t status) {
  dependencyStatus = status;
  if (status != PushMessaging::kAvailable) {
    Log::Error("Could not resolve all Firebase dependencies: " + std::to_string(status));
    return;
  }
  PushMessaging& push = PushMessaging::Get();
  // This handler and the analytics one capture this, so their ids are kept for removal in
  // OnSingletonDestroy.
  tokenSubscription_ = push.TokenReceived.Add([this](const std::string& token) { TokenReceived(token); });
  messageSubscription_ = push.MessageReceived.Add(MessageReceived);
  push.Subscribe(topic);
  eventSubscription_ = GameEvent::AnalyticsEvent.Add(
      [this](const std::string& name, const std::vector<std::string>& args) { LogEvent(name, args); });
  inited_ = true;
}

void FireBaseController::TokenReceived(const std::string& token) {
  Log::Info("Received Registration Token: (" + std::to_string(token.size()) + " characters)");
  token_ = token;
  // The topic is requested again with every token, in addition to the request in
  // DependenciesChecked.
  PushMessaging::Get().Subscribe(topic);
  if (OnReceiveToken) OnReceiveToken(token);
}

void FireBaseController::MessageReceived(const engine::vendors::PushMessage& message) {
  Log::Info("Received a new message");
  if (!message.title.empty()) Log::Info("title: " + message.title);
  if (!message.body.empty()) Log::Info("body: " + message.body);
  if (!message.from.empty()) Log::Info("from: " + message.from);
  if (!message.link.empty()) Log::Info("link: " + message.link);
  if (message.data.empty()) return;
  Log::Info("data:");
  for (const auto& [key, value] : message.data) Log::Info("  " + key + ": " + value);
}

void FireBaseController::LogEvent(const std::string& eventName, const std::vector<std::string>& args) {
  if (!Setting::IsChannel(ChannelType::Gl_Android_KR)) return;
  std::vector<std::pair<std::string, std::string>> parameters;
  // Testing i + 1 avoids subtracting from an unsigned size, which would wrap on an empty list.
  // {"level", "3", "x"} sends level=3 and drops "x".
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) parameters.emplace_back(args[i], args[i + 1]);
  PushMessaging::Get().LogEvent(eventName, parameters);
}

void FireBaseController::OnSingletonDestroy() {
  PushMessaging& push = PushMessaging::Get();
  // An id is empty when setup never got that far, as in other channels, so each is tested before
  // removal.
  if (tokenSubscription_) push.TokenReceived.Remove(*tokenSubscription_);
  if (messageSubscription_) push.MessageReceived.Remove(*messageSubscription_);
  if (eventSubscription_) GameEvent::AnalyticsEvent.Remove(*eventSubscription_);
}

}  // namespace Halvern
