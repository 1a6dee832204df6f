/*
 * Records sign-in requests and answers them through the deferred-call queue. The configured
 * outcome is read when the queued call runs, so changing it before then changes the answer.
 */
#include "platform/vendors/sign_in_services.h"

#include "platform/vendors/deferred_call.h"

namespace engine::vendors {

SocialSignIn& SocialSignIn::Get() {
  static SocialSignIn service;
  return service;
}

void SocialSignIn::Init(std::function<void()> done, std::function<void(bool)> visibility) {
  visibility_ = std::move(visibility);
  PostToNextFrame([this, done = std::move(done)] {
    // Set before done runs, so done can read the result through IsInitialized.
    initialized_ = initSucceeds;
    if (done) done();
  });
}

void SocialSignIn::LogInWithReadPermissions(std::vector<std::string> permissions,
                                            std::function<void(const SignInAnswer&)> done) {
  permissionRequests_.push_back(std::move(permissions));
  PostToNextFrame([this, done = std::move(done)] {
    if (done) done(answer);
  });
}

void SocialSignIn::SetGameShown(bool shown) {
  if (visibility_) visibility_(shown);
}

// Assigns in place, so the pointer captured by answers already queued stays valid; those answers
// still run.
void SocialSignIn::Reset() { *this = SocialSignIn(); }

GamesSignIn& GamesSignIn::Get() {
  static GamesSignIn service;
  return service;
}

void GamesSignIn::Authenticate(std::function<void(bool)> done) {
  ++authentications_;
  PostToNextFrame([this, done = std::move(done)] {
    authenticated_ = answer.succeeds;
    if (done) done(authenticated_);
  });
}

void GamesSignIn::Reset() { *this = GamesSignIn(); }

}  // namespace engine::vendors
