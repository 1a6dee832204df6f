/*
 * Makes the push controller and three sign-in controllers usable from Lua. Each class is described
 * to the script registry, with its base, its Instance property, its fields and its methods, and is
 * then registered with the engine's type registry.
 */
#include "services/sign_in_bindings.h"

#include "platform/engine/type_info.h"
#include "platform/lua/binding.h"
#include "services/push_controller.h"
#include "services/sign_in_controllers.h"

namespace Halvern {

void RegisterSignInBindings(engine::lua::Registry& registry) {
  // The class name repeats the one in the class's ENGINE_OBJECT_TYPE, so change both together.
  // Instance is given as a lambda, so no controller has to exist while the bindings are being
  // registered.
  registry.Class<PushController>("Halvern.PushController")
      .Base<engine::Component>()
      .StaticProperty("Instance", [] { return PushController::Instance(); })
      .Field("devicetoken", &PushController::devicetoken)
      .Field("onGetToken", &PushController::onGetToken)
      .Field("Title", &PushController::Title)
      .Field("Message", &PushController::Message)
      .Field("hour", &PushController::hour)
      .Field("min", &PushController::min)
      .Field("tokenSent", &PushController::tokenSent)
      .Method("OnAndroidPush", &PushController::OnAndroidPush);

  // Scripts set both callbacks before they call Login. Each is cleared by its use, so a further
  // login needs it set again.
  registry.Class<FaceBookController>("Halvern.FaceBookController")
      .Base<engine::Component>()
      .StaticProperty("Instance", [] { return FaceBookController::Instance(); })
      .Field("FBLoginSuc", &FaceBookController::FBLoginSuc)
      .Field("FBLoginFail", &FaceBookController::FBLoginFail)
      .Method("Login", &FaceBookController::Login);

  // IsLogin lets a script ask about the sign-in without starting one.
  registry.Class<GooglePlayGameController>("Halvern.GooglePlayGameController")
      .Base<engine::Component>()
      .StaticProperty("Instance", [] { return GooglePlayGameController::Instance(); })
      .Field("GPLoginSuc", &GooglePlayGameController::GPLoginSuc)
      .Field("GPLoginFail", &GooglePlayGameController::GPLoginFail)
      .Method("Login", &GooglePlayGameController::Login)
      .Method("IsLogin", &GooglePlayGameController::IsLogin);

  // Login has an empty body here, so a script that calls it gets no answer through GCLoginSuc.
  registry.Class<GameCenterController>("Halvern.GameCenterController")
      .Base<engine::Component>()
      .StaticProperty("Instance", [] { return GameCenterController::Instance(); })
      .Field("GCLoginSuc", &GameCenterController::GCLoginSuc)
      .Method("Login", &GameCenterController::Login);

  // One line for each class described above; a new controller needs both its description and a
  // line here.
  engine::TypeRegistry::Register<PushController>();
  engine::TypeRegistry::Register<FaceBookController>();
  engine::TypeRegistry::Register<GooglePlayGameController>();
  engine::TypeRegistry::Register<GameCenterController>();
}

}  // namespace Halvern
