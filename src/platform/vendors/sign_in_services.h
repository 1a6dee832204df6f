// Stand-ins for the two social sign-in services. Each records what it was asked and answers as
// configured: whether initialisation and sign-in succeed, the user id and the verifiable token
// it hands out. Tokens are secrets: nothing here writes them anywhere. Main thread; answers
// arrive in the next frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::vendors {

struct SignInAnswer {
  bool succeeds = true;
  std::string userId = "10001";
  std::string token = "stand-in-token";
};

// The social-network sign-in (initialise, activate the app, log in with read permissions).
class SocialSignIn {
 public:
  static SocialSignIn& Get();

  bool initSucceeds = true;
  SignInAnswer answer;

  bool IsInitialized() const { return initialized_; }
  // done runs once initialisation has finished (IsInitialized tells how); visibility is called
  // with false when the service's own screens hide the game and true when it shows again.
  void Init(std::function<void()> done, std::function<void(bool)> visibility);
  void ActivateApp() { ++activations_; }
  int Activations() const { return activations_; }
  void LogInWithReadPermissions(std::vector<std::string> permissions, std::function<void(const SignInAnswer&)> done);
  const std::vector<std::vector<std::string>>& PermissionRequests() const { return permissionRequests_; }
  // The service's screen covers the game (false) or leaves it (true).
  void SetGameShown(bool shown);

  void Reset();

 private:
  bool initialized_ = false;
  int activations_ = 0;
  std::function<void(bool)> visibility_;
  std::vector<std::vector<std::string>> permissionRequests_;
};

// The play-games sign-in (configure, activate, authenticate the local user).
class GamesSignIn {
 public:
  static GamesSignIn& Get();

  SignInAnswer answer;

  void Configure(bool requestIdToken) { requestIdToken_ = requestIdToken; }
  void SetDebugLogging(bool on) { debugLogging_ = on; }
  void Activate() { activated_ = true; }
  bool RequestsIdToken() const { return requestIdToken_; }
  bool DebugLogging() const { return debugLogging_; }
  bool Activated() const { return activated_; }

  bool IsAuthenticated() const { return authenticated_; }
  void Authenticate(std::function<void(bool)> done);
  int Authentications() const { return authentications_; }
  // Empty until authenticated.
  std::string LocalUserId() const { return authenticated_ ? answer.userId : std::string(); }
  std::string IdToken() const { return authenticated_ && requestIdToken_ ? answer.token : std::string(); }

  void Reset();

 private:
  bool requestIdToken_ = false;
  bool debugLogging_ = false;
  bool activated_ = false;
  bool authenticated_ = false;
  int authentications_ = 0;
};

}  // namespace engine::vendors
