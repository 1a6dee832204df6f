// Stand-in for the push-messaging service and its analytics. The dependency check answers the
// configured status (0, available, by default) in the next frame; tokens and messages "arrive"
// when a test or the host calls ReceiveToken / ReceiveMessage.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/event.h"

namespace engine::vendors {

struct PushMessage {
  std::string title;
  std::string body;
  std::string from;
  std::string link;
  std::vector<std::pair<std::string, std::string>> data;
};

class PushMessaging {
 public:
  static constexpr std::int32_t kAvailable = 0;
  // "Unavailable for another reason": the status before any check completed.
  static constexpr std::int32_t kUnavailableOther = 7;

  static PushMessaging& Get();

  // What the next dependency check reports.
  std::int32_t checkResult = kAvailable;
  // Answers in the next frame (checks are asynchronous).
  void CheckAndFixDependencies(std::function<void(std::int32_t)> done);

  void Subscribe(const std::string& topic);
  const std::vector<std::string>& Subscriptions() const { return subscriptions_; }

  core::Event<const std::string&> TokenReceived;
  core::Event<const PushMessage&> MessageReceived;
  void ReceiveToken(const std::string& token) { TokenReceived.Raise(token); }
  void ReceiveMessage(const PushMessage& message) { MessageReceived.Raise(message); }

  void LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>& parameters);
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& LoggedEvents() const {
    return events_;
  }

  void Reset();

 private:
  std::vector<std::string> subscriptions_;
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> events_;
};

}  // namespace engine::vendors
