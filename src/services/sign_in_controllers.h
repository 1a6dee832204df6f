// The social sign-ins. Each success callback gets the user id and, second, the verifiable token
// for the game server to check; tokens are never logged. Every callback is cleared after its
// call. Facebook runs in the global channels, the play-games sign-in in channel 5 only; the
// game-center sign-in does nothing on this platform.
#pragma once

#include <functional>
#include <string>

#include "app/singleton_behaviour.h"

namespace Halvern {

using SignInSuccess = std::function<void(const std::string& userId, const std::string& token)>;

class FaceBookController final : public SingletonBehaviour<FaceBookController> {
  ENGINE_OBJECT_TYPE(FaceBookController, engine::Component, "Halvern.FaceBookController")

 public:
  SignInSuccess FBLoginSuc;
  std::function<void()> FBLoginFail;

  void Login();

 protected:
  void OnAwake() override;
};

class GooglePlayGameController final : public SingletonBehaviour<GooglePlayGameController> {
  ENGINE_OBJECT_TYPE(GooglePlayGameController, engine::Component, "Halvern.GooglePlayGameController")

 public:
  SignInSuccess GPLoginSuc;
  std::function<void()> GPLoginFail;

  void Login();
  bool IsLogin() const;

 protected:
  void OnAwake() override;
};

class GameCenterController final : public SingletonBehaviour<GameCenterController> {
  ENGINE_OBJECT_TYPE(GameCenterController, engine::Component, "Halvern.GameCenterController")

 public:
  SignInSuccess GCLoginSuc;

  void Login() {}
};

}  // namespace Halvern
