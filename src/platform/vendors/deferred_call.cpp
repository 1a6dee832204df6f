#include "platform/vendors/deferred_call.h"

#include <utility>
#include <vector>

#include "platform/engine/app.h"

namespace engine::vendors {
namespace {

struct Queue {
  std::vector<std::function<void()>> calls;
  bool subscribed = false;
  core::Event<>::Id id = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

void RunPosted() {
  Queue& q = TheQueue();
  auto calls = std::move(q.calls);
  q.calls.clear();
  for (auto& call : calls) call();
  if (q.calls.empty() && q.subscribed) {
    App::InputPhase().Remove(q.id);
    q.subscribed = false;
  }
}

}  // namespace

void PostToNextFrame(std::function<void()> call) {
  Queue& q = TheQueue();
  q.calls.push_back(std::move(call));
  // An engine reset drops every subscription, ours included.
  if (q.subscribed && App::InputPhase().Empty()) q.subscribed = false;
  if (!q.subscribed) {
    q.id = App::InputPhase().Add(RunPosted);
    q.subscribed = true;
  }
}

std::size_t PendingCalls() { return TheQueue().calls.size(); }

void DropPendingCalls() {
  Queue& q = TheQueue();
  q.calls.clear();
  if (q.subscribed) App::InputPhase().Remove(q.id);
  q.subscribed = false;
}

}  // namespace engine::vendors
