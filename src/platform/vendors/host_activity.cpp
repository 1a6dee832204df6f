/*
 * Records calls made to the host and plays back its configured messages. Call logs the call, then
 * queues the replies set for that method in the outbox; SendNext delivers the oldest message to
 * the target object and is posted again while messages remain. The single activity is created by
 * the first Current call made while the host is present.
 */
#include "platform/vendors/host_activity.h"

#include <memory>

#include "platform/vendors/deferred_call.h"
#include "platform/vendors/message_target.h"

namespace engine::vendors {
namespace {

struct HostState {
  std::unique_ptr<HostActivity> activity;
  bool present = true;
};

HostState& State() {
  static HostState state;
  return state;
}

}  // namespace

HostActivity::HostActivity() {
  answers_["Iron_IsRewardReady"] = true;
  replies_["Iron_Init"] = {{"onRewardedVideoAvailabilityChanged", "true"}};
  // These six messages go out one frame apart, so the close message arrives five frames after the
  // open one.
  replies_["Iron_ShowAd"] = {{"OnRewardAdOpen", "rewarded"},        {"OnRewardAdStart", "rewarded"},
                             {"OnRewardAdShowSuccess", "rewarded"}, {"OnReceiveReward", "rewarded"},
                             {"OnRewardAdEnd", "rewarded"},         {"OnRewardAdClose", "rewarded"}};
}

HostActivity* HostActivity::Current() {
  HostState& s = State();
  if (!s.present) return nullptr;
  // The constructor is private, so make_unique could not call it.
  if (!s.activity) s.activity.reset(new HostActivity());
  return s.activity.get();
}

void HostActivity::SetPresent(bool present) { State().present = present; }

void HostActivity::Reset() {
  // In place: a bridge keeps the activity it was given.
  if (State().activity) *State().activity = HostActivity();
  State().present = true;
}

void HostActivity::Call(const std::string& method, std::vector<std::string> args) {
  // Taken before args is moved into the log on the next line.
  if (method == kSetMessageTarget && !args.empty()) target_ = args.front();
  calls_.push_back({method, std::move(args)});
  if (const auto found = replies_.find(method); found != replies_.end()) {
    for (const HostMessage& message : found->second) Send(message);
  }
}

bool HostActivity::CallBool(const std::string& method, std::vector<std::string> args) {
  Call(method, std::move(args));
  const auto found = answers_.find(method);
  // A method with no configured answer returns false.
  return found != answers_.end() && found->second;
}

std::vector<HostCall> HostActivity::CallsOf(const std::string& method) const {
  std::vector<HostCall> out;
  for (const HostCall& call : calls_) {
    if (call.method == method) out.push_back(call);
  }
  return out;
}

void HostActivity::Send(HostMessage message) {
  outbox_.push_back(std::move(message));
  // Only a message that finds the outbox empty posts a delivery; later ones are picked up by the
  // chain in SendNext.
  if (outbox_.size() == 1) PostToNextFrame([] { if (HostActivity* host = State().activity.get()) host->SendNext(); });
}

void HostActivity::SendNext() {
  if (outbox_.empty()) return;
  const HostMessage message = outbox_.front();
  outbox_.erase(outbox_.begin());
  // Posted before delivering, so a throwing receiver does not stop the chain. If the receiver
  // calls Send, this post covers the new message, or, when the outbox was emptied, Send posts its
  // own.
  if (!outbox_.empty()) PostToNextFrame([] { if (HostActivity* host = State().activity.get()) host->SendNext(); });
  SendMessageToObject(target_, message.method, message.msg);
}

}  // namespace engine::vendors
