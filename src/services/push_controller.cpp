/*
 * Schedules one notification that repeats every 24 hours, from the public fields Title, Message,
 * hour and min. Scripts fill the fields and then call OnAndroidPush, which reads them at that
 * moment; later changes need another call. Apart from that, a pause subscription lives from
 * OnAwake to OnSingletonDestroy.
 */
#include "services/push_controller.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "platform/vendors/app_lifecycle.h"
#include "platform/vendors/local_notifications.h"

namespace Halvern {

using namespace engine::vendors;

namespace {

// Today at hour:minute:00 in local time.
std::chrono::system_clock::time_point TodayAt(int hour, int minute) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = 0;
  // -1 lets mktime work out daylight saving for the new time, instead of keeping the state that
  // holds now.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace

void PushController::OnAwake() {
  pauseSubscription_ = AppLifecycle::PauseChanged().Add([this](bool paused) {
    if (paused) Log::Info("local notification:", Message, "title:", Title, "hour", hour, "min", min);
  });
}

void PushController::OnSingletonDestroy() {
  // The handler captures this, so it must not outlive the controller.
  if (pauseSubscription_) AppLifecycle::PauseChanged().Remove(*pauseSubscription_);
}

void PushController::OnAndroidPush() {
  // Tested before the service is touched, so a bad time such as 24:00 registers and sends nothing.
  if (hour < 0 || hour > 23 || min < 0 || min > 59) {
    throw std::invalid_argument("PushController: the notification time " + std::to_string(hour) + ":" +
                                std::to_string(min) + " is not a time of day");
  }
  LocalNotifications& notifications = LocalNotifications::Get();
  // Send names this channel, so it is registered first.
  notifications.RegisterChannel({kChannelId, "Default Channel", NotificationImportance::High, "Generic notifications"});
  LocalNotification notification;
  notification.title = Title;
  notification.text = Message;
  notification.fireTime = TodayAt(hour, min);
  notification.smallIcon = "icon_0";
  notification.repeatInterval = std::chrono::hours(24);
  notifications.Send(notification, kChannelId);
}

}  // namespace Halvern
