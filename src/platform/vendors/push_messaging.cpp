/*
 * Logs subscriptions and events in memory, writes events to the service record file, and answers
 * the dependency check through the deferred-call queue.
 */
#include "platform/vendors/push_messaging.h"

#include <nlohmann/json.hpp>

#include "platform/vendors/deferred_call.h"
#include "platform/vendors/service_record_file.h"

namespace engine::vendors {

PushMessaging& PushMessaging::Get() {
  static PushMessaging service;
  return service;
}

void PushMessaging::CheckAndFixDependencies(std::function<void(std::int32_t)> done) {
  // The result is copied now, so changing checkResult afterwards does not alter this answer. done
  // is called unchecked, so it must hold a function.
  PostToNextFrame([done = std::move(done), result = checkResult] { done(result); });
}

void PushMessaging::Subscribe(const std::string& topic) { subscriptions_.push_back(topic); }

void PushMessaging::LogEvent(const std::string& eventName,
                             const std::vector<std::pair<std::string, std::string>>& parameters) {
  events_.emplace_back(eventName, parameters);
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // A repeated name keeps only its last value in the file, while events_ keeps both pairs.
  for (const auto& [name, value] : parameters) params[name] = value;
  ServiceRecordFile::Append("push", {{"kind", "event"}, {"event", eventName}, {"parameters", params}});
}

void PushMessaging::Reset() {
  TokenReceived.Clear();
  MessageReceived.Clear();
  subscriptions_.clear();
  events_.clear();
  checkResult = kAvailable;
}

}  // namespace engine::vendors
