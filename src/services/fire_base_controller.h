// FireBaseController: the push-messaging service and its analytics, in channel 5 only. When it
// starts it checks the service's dependencies; once they are available it listens for tokens
// and messages, subscribes to `topic` and forwards every GameEvent.AnalyticsEvent to the
// service's analytics. A registration token is a credential: its lines show its length only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/singleton_behaviour.h"
#include "core/event.h"
#include "platform/vendors/push_messaging.h"

namespace Halvern {

class FireBaseController final : public SingletonBehaviour<FireBaseController> {
  ENGINE_OBJECT_TYPE(FireBaseController, engine::Component, "Halvern.FireBaseController")

 public:
  std::string topic = "Ravelmoor";
  std::int32_t dependencyStatus = engine::vendors::PushMessaging::kUnavailableOther;
  std::function<void(const std::string&)> OnReceiveToken;

  const std::string& Token() const { return token_; }
  bool Inited() const { return inited_; }

  // Sends the event with floor(n/2) name/value parameters (an odd last element is ignored).
  void LogEvent(const std::string& eventName, const std::vector<std::string>& args);

 protected:
  void OnFirstFrame() override;
  void OnSingletonDestroy() override;

 private:
  void DependenciesChecked(std::int32_t status);
  void TokenReceived(const std::string& token);
  static void MessageReceived(const engine::vendors::PushMessage& message);

  std::string token_;
  bool inited_ = false;
  std::optional<core::Event<const std::string&>::Id> tokenSubscription_;
  std::optional<core::Event<const engine::vendors::PushMessage&>::Id> messageSubscription_;
  std::optional<core::Event<const std::string&, const std::vector<std::string>&>::Id> eventSubscription_;
};

}  // namespace Halvern
