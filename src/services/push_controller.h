// PushController: the daily local notification (every channel). OnAndroidPush registers the
// default channel and schedules `Title`/`Message` for today at hour:min local time, repeating
// every day. When the application pauses it logs what is scheduled.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/singleton_behaviour.h"
#include "core/event.h"

namespace Halvern {

class PushController final : public SingletonBehaviour<PushController> {
  ENGINE_OBJECT_TYPE(PushController, engine::Component, "Halvern.PushController")

 public:
  static constexpr const char* kChannelId = "channel_id";

  std::string devicetoken;
  std::function<void(const std::string&)> onGetToken;
  std::string Title = "title";
  std::string Message = "message";
  std::int32_t hour = 20;
  std::int32_t min = 15;
  bool tokenSent = false;

  // Throws std::invalid_argument when hour is not 0-23 or min not 0-59.
  void OnAndroidPush();

 protected:
  void OnAwake() override;
  void OnSingletonDestroy() override;

 private:
  std::optional<core::Event<bool>::Id> pauseSubscription_;
};

}  // namespace Halvern
