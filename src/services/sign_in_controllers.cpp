/*
 * Runs the Facebook and play-games sign-ins. OnAwake prepares the service when the channel allows
 * it, and Login asks it to sign in and passes the answer to the script's success or failure
 * callback. In other channels both return at once and no callback runs.
 */
#include "services/sign_in_controllers.h"

#include <utility>

#include "platform/engine/app.h"
#include "platform/engine/ref.h"
#include "platform/vendors/sign_in_services.h"
#include "services/setting.h"
#include "services/call_once.h"

namespace Halvern {

using engine::vendors::GamesSignIn;
using engine::vendors::SignInAnswer;
using engine::vendors::SocialSignIn;

namespace {

bool PlayGamesChannel() { return Setting::IsChannel(ChannelType::Gl_Android_KR); }

}  // namespace

void FaceBookController::OnAwake() {
  if (!Setting::IsGlobal()) return;
  SocialSignIn& service = SocialSignIn::Get();
  if (service.IsInitialized()) {
    // The service outlives this component, so it may already be set up; then only the activation
    // is repeated.
    service.ActivateApp();
    return;
  }
  service.Init(
      [] {
        SocialSignIn& s = SocialSignIn::Get();
        if (s.IsInitialized()) {
          s.ActivateApp();
          Log::Info("FB Inited");
        } else {
          Log::Info("Failed to Initialize the Facebook SDK");
        }
      },
      [](bool shown) { engine::App::SetTimeScale(shown ? 1.0f : 0.0f); });
}

void FaceBookController::Login() {
  if (!Setting::IsGlobal()) return;
  // The answer can arrive after the controller is destroyed, so the lambda holds a Ref, which then
  // gives null, and not a bare this.
  engine::Ref<FaceBookController> self(this);
  SocialSignIn::Get().LogInWithReadPermissions({"public_profile", "email"}, [self](const SignInAnswer& answer) {
    FaceBookController* controller = self.Get();
    if (controller == nullptr) return;
    if (answer.succeeds) {
      CallOnce(controller->FBLoginSuc, answer.userId, answer.token);
    } else {
      // Every answer that is not a success comes here, whatever its cause.
      Log::Info("User cancelled login");
      CallOnce(controller->FBLoginFail);
    }
  });
}

void GooglePlayGameController::OnAwake() {
  if (!PlayGamesChannel()) return;
  GamesSignIn& service = GamesSignIn::Get();
  // The configuration is set before Activate puts it to use.
  service.Configure(true);
  service.SetDebugLogging(true);
  service.Activate();
}

void GooglePlayGameController::Login() {
  if (!PlayGamesChannel()) return;
  GamesSignIn& service = GamesSignIn::Get();
  // With a player already signed in, GPLoginSuc runs inside this call, before Login returns, so it
  // must be set beforehand.
  if (service.IsAuthenticated()) {
    CallOnce(GPLoginSuc, service.LocalUserId(), service.IdToken());
    return;
  }
  engine::Ref<GooglePlayGameController> self(this);
  service.Authenticate([self](bool success) {
    GooglePlayGameController* controller = self.Get();
    if (controller == nullptr) return;
    GamesSignIn& s = GamesSignIn::Get();
    if (success) {
      Log::Info("UID:" + s.LocalUserId());
      CallOnce(controller->GPLoginSuc, s.LocalUserId(), s.IdToken());
    } else {
      CallOnce(controller->GPLoginFail);
    }
  });
}

// Outside the play-games channel the answer is false and the service is not asked.
bool GooglePlayGameController::IsLogin() const { return PlayGamesChannel() && GamesSignIn::Get().IsAuthenticated(); }

}  // namespace Halvern
