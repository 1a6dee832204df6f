// Stand-in for the operating system's local notifications: it keeps the channels registered and
// the notifications scheduled, as the system would show them. Main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::vendors {

enum class NotificationImportance : std::int32_t { Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  NotificationImportance importance = NotificationImportance::Default;
  std::string description;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::chrono::system_clock::time_point fireTime;
  std::string smallIcon;
  // Zero: once.
  std::chrono::seconds repeatInterval{0};
};

struct ScheduledNotification {
  std::int32_t id = 0;
  std::string channelId;
  LocalNotification notification;
};

class LocalNotifications {
 public:
  static LocalNotifications& Get();

  // Registering a channel id again replaces it.
  void RegisterChannel(const NotificationChannel& channel);
  // Returns the notification's id; throws std::invalid_argument for an unregistered channel.
  std::int32_t Send(const LocalNotification& notification, const std::string& channelId);

  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
  void Reset();

 private:
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  std::int32_t lastId_ = 0;
};

}  // namespace engine::vendors
