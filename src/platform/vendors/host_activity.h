// Stand-in for the host activity that the advertising plugin lives in. Every call is recorded
// by method name with its arguments (Calls()); bool methods answer as configured; and a call
// can make the host send messages back to the listener object whose name it was given through
// kSetMessageTarget. Messages arrive in later frames, one per frame, as a device's would.
//
// Defaults: "Iron_IsRewardReady" answers true; "Iron_Init" reports the rewarded video available;
// "Iron_ShowAd" plays a whole rewarded ad (open, start, shown, reward, end, close).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::vendors {

struct HostCall {
  std::string method;
  std::vector<std::string> args;
  bool operator==(const HostCall&) const = default;
};

// One message to the listener: its method name and text argument.
struct HostMessage {
  std::string method;
  std::string msg;
  bool operator==(const HostMessage&) const = default;
};

class HostActivity {
 public:
  // The plugin's method that takes the listener object's name.
  static constexpr const char* kSetMessageTarget = "SetMessageTarget";

  // The running host's activity; null when the host has none (SetPresent(false)).
  static HostActivity* Current();
  static void SetPresent(bool present);
  // Back to the defaults above, nothing recorded (tests).
  static void Reset();

  void Call(const std::string& method, std::vector<std::string> args = {});
  bool CallBool(const std::string& method, std::vector<std::string> args = {});

  const std::vector<HostCall>& Calls() const { return calls_; }
  std::vector<HostCall> CallsOf(const std::string& method) const;
  void ClearCalls() { calls_.clear(); }

  void SetAnswer(const std::string& method, bool answer) { answers_[method] = answer; }
  // The messages a call of `method` makes the host send back (replacing the defaults).
  void SetReplies(const std::string& method, std::vector<HostMessage> replies) { replies_[method] = std::move(replies); }
  // Sends one message to the listener object in a later frame.
  void Send(HostMessage message);
  const std::string& MessageTarget() const { return target_; }

 private:
  HostActivity();
  void SendNext();

  std::vector<HostCall> calls_;
  std::map<std::string, bool> answers_;
  std::map<std::string, std::vector<HostMessage>> replies_;
  std::vector<HostMessage> outbox_;
  std::string target_;
};

}  // namespace engine::vendors
