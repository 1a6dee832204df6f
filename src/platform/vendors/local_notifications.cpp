/*
 * Keeps notification channels and scheduled notifications in memory; Send accepts only a channel
 * id that RegisterChannel has already stored.
 */
#include "platform/vendors/local_notifications.h"

#include <algorithm>
#include <stdexcept>

namespace engine::vendors {

LocalNotifications& LocalNotifications::Get() {
  static LocalNotifications service;
  return service;
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  auto found = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  if (found != channels_.end()) {
    *found = channel;
  } else {
    channels_.push_back(channel);
  }
}

std::int32_t LocalNotifications::Send(const LocalNotification& notification, const std::string& channelId) {
  const bool known = std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; });
  // Thrown before lastId_ is incremented, so a refused notification uses up no id.
  if (!known) throw std::invalid_argument("notification channel \"" + channelId + "\" is not registered");
  // The first accepted notification gets id 1, the second 2; Reset starts the count again.
  scheduled_.push_back({++lastId_, channelId, notification});
  return lastId_;
}

void LocalNotifications::Reset() { *this = LocalNotifications(); }

}  // namespace engine::vendors
