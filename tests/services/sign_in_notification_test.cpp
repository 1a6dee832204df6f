#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/vendors/app_lifecycle.h"
#include "services/push_controller.h"
#include "services/sign_in_controllers.h"
#include "services_fixture.h"

namespace {

using engine::vendors::GamesSignIn;
using engine::vendors::LocalNotifications;
using engine::vendors::SocialSignIn;

class SignInNotificationTest : public servicestest::ServicesTest {};

// Converts to the machine's time zone, the one in which the notification's hour and minute are
// expressed. localtime_r fills the caller's struct and not a shared static one.
std::tm Local(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

// Schedules twice, first with the controller's initial values and then with changed ones. Both
// notifications stay scheduled, while the channel they share is listed once.
TEST_F(SignInNotificationTest, TheDailyNotificationFiresTodayAtItsTimeAndRepeatsDaily) {
  auto* push = Halvern::PushController::Instance();
  push->OnAndroidPush();
  push->hour = 0;
  push->min = 0;
  push->Title = "Come back";
  push->OnAndroidPush();
  const auto& channels = LocalNotifications::Get().Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].id, "channel_id");
  EXPECT_EQ(channels[0].name, "Default Channel");
  EXPECT_EQ(channels[0].importance, engine::vendors::NotificationImportance::High);
  EXPECT_EQ(channels[0].description, "Generic notifications");
  const auto& scheduled = LocalNotifications::Get().Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  const std::tm today = Local(std::chrono::system_clock::now());
  // Rows follow scheduling order: 20:15 with "title" are the values the controller starts with,
  // 0:00 with "Come back" those set above.
  const struct {
    int hour, min;
    std::string title;
  } expected[] = {{20, 15, "title"}, {0, 0, "Come back"}};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& n = scheduled[i];
    EXPECT_EQ(n.channelId, "channel_id");
    EXPECT_EQ(n.notification.title, expected[i].title);
    EXPECT_EQ(n.notification.text, "message");
    EXPECT_EQ(n.notification.smallIcon, "icon_0");
    EXPECT_EQ(n.notification.repeatInterval, std::chrono::hours(24));
    const std::tm fire = Local(n.notification.fireTime);
    EXPECT_EQ(fire.tm_hour, expected[i].hour);
    EXPECT_EQ(fire.tm_min, expected[i].min);
    EXPECT_EQ(fire.tm_sec, 0);
    // Today, even when that time has passed.
    EXPECT_EQ(fire.tm_yday, today.tm_yday);
  }
  // Hour 24 is just past the last valid hour, 23. The call must throw before it schedules
  // anything, so the count stays at 2.
  push->hour = 24;
  EXPECT_THROW(push->OnAndroidPush(), std::invalid_argument);
  EXPECT_EQ(LocalNotifications::Get().Scheduled().size(), 2u);

  engine::vendors::AppLifecycle::SetPaused(true);
  // The line shows the controller's current fields, not what was scheduled: the rejected hour 24
  // is still in place.
  EXPECT_TRUE(log_->Has("local notification: message title: Come back hour 24 min 0"));
  // Ends the pause again, so the state set here does not outlast the test.
  engine::vendors::AppLifecycle::SetPaused(false);
}

TEST_F(SignInNotificationTest, FacebookSignInHandsOverIdAndTokenOnceAndFollowsVisibility) {
  SocialSignIn::Get().answer = {true, "fb-42", "fb-secret-token"};
  auto* fb = Halvern::FaceBookController::Instance();
  // The start is answered during these frames, and activation follows only a successful start.
  Frames(2);
  EXPECT_TRUE(log_->Has("FB Inited"));
  EXPECT_EQ(SocialSignIn::Get().Activations(), 1);
  SocialSignIn::Get().SetGameShown(false);
  // Hiding the game stops engine time, and showing it again restores the normal scale.
  EXPECT_EQ(engine::App::TimeScale(), 0.0f);
  SocialSignIn::Get().SetGameShown(true);
  EXPECT_EQ(engine::App::TimeScale(), 1.0f);

  std::vector<std::pair<std::string, std::string>> successes;
  int failures = 0;
  fb->FBLoginSuc = [&](const std::string& id, const std::string& token) { successes.emplace_back(id, token); };
  fb->FBLoginFail = [&] { ++failures; };
  fb->Login();
  Frames(2);
  EXPECT_EQ(successes, (std::vector<std::pair<std::string, std::string>>{{"fb-42", "fb-secret-token"}}));
  EXPECT_EQ(SocialSignIn::Get().PermissionRequests()[0], (std::vector<std::string>{"public_profile", "email"}));
  // The success handler is used up by the login that calls it, so a caller has to assign it again
  // before the next login.
  EXPECT_FALSE(fb->FBLoginSuc);

  SocialSignIn::Get().answer.succeeds = false;
  fb->FBLoginFail = [&] { ++failures; };
  fb->Login();
  // Both logins are started before a frame runs. Each logs a cancellation, giving 2 lines, but the
  // first one uses up the failure handler, so failures ends at 1.
  fb->Login();
  Frames(2);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(log_->Count("User cancelled login"), 2u);
  // The token did reach the success handler above, so this shows that the controller handed it
  // over without logging it.
  EXPECT_FALSE(LogMentions("fb-secret-token"));
}

TEST_F(SignInNotificationTest, AFailedFacebookStartIsLogged) {
  // Set before Instance(), because creating the controller is what starts the SDK.
  SocialSignIn::Get().initSucceeds = false;
  Halvern::FaceBookController::Instance();
  Frames(2);
  EXPECT_TRUE(log_->Has("Failed to Initialize the Facebook SDK"));
  EXPECT_EQ(SocialSignIn::Get().Activations(), 0);
}

TEST_F(SignInNotificationTest, PlayGamesSignInSucceedsFailsAndReusesTheSession) {
  GamesSignIn& service = GamesSignIn::Get();
  service.answer = {false, "gp-7", "gp-secret"};
  auto* gp = Halvern::GooglePlayGameController::Instance();
  // Checked without running a frame: the service is configured and activated while the controller
  // is being created.
  EXPECT_TRUE(service.RequestsIdToken());
  EXPECT_TRUE(service.DebugLogging());
  EXPECT_TRUE(service.Activated());
  int failures = 0;
  std::vector<std::pair<std::string, std::string>> successes;
  gp->GPLoginFail = [&] { ++failures; };
  gp->Login();
  Frames(2);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(gp->IsLogin());

  service.answer.succeeds = true;
  gp->GPLoginSuc = [&](const std::string& id, const std::string& token) { successes.emplace_back(id, token); };
  gp->Login();
  Frames(2);
  EXPECT_TRUE(log_->Has("UID:gp-7"));
  EXPECT_TRUE(gp->IsLogin());
  // Assigned again for the second successful login, as the handler of the first may be used up by
  // now.
  gp->GPLoginSuc = [&](const std::string& id, const std::string& token) { successes.emplace_back(id, token); };
  gp->Login();
  // No frame ran after this login. The open session answers at once with the same id and token,
  // and the count stays at 2: one failed and one successful authentication.
  EXPECT_EQ(service.Authentications(), 2);
  EXPECT_EQ(successes, (std::vector<std::pair<std::string, std::string>>{{"gp-7", "gp-secret"}, {"gp-7", "gp-secret"}}));
  EXPECT_FALSE(LogMentions("gp-secret"));

  // Channel 4 has no play-games sign-in.
  Halvern::Setting::Channeltype = Halvern::ChannelType::Gl_Ios_KR;
  // The session from before still exists, yet the channel alone makes IsLogin false and keeps
  // Login from asking the service a third time.
  EXPECT_FALSE(gp->IsLogin());
  gp->Login();
  EXPECT_EQ(service.Authentications(), 2);
}

}  // namespace
