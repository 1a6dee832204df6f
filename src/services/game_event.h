// GameEvent: the hub through which scripts report analytics events to every registered
// service. args holds name/value pairs in order (element 2k a name, 2k+1 its value).
// Main thread, like every event of the client.
#pragma once

#include <string>
#include <vector>

#include "core/event.h"

namespace Halvern {

class GameEvent {
 public:
  GameEvent() = delete;

  static inline core::Event<const std::string&, const std::vector<std::string>&> AnalyticsEvent;

  // Raises AnalyticsEvent; nothing happens without a listener.
  static void DispatchAnalyticsEvent(const std::string& eventName, const std::vector<std::string>& args) {
    AnalyticsEvent.Raise(eventName, args);
  }
};

}  // namespace Halvern
