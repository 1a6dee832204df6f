/*
 * Queues callbacks and runs them as a batch from a handler on the engine's input phase. The
 * handler is subscribed when a call is posted and removed once a run leaves the queue empty, so
 * the subscribed flag and id must match the real subscription.
 */
#include "platform/vendors/deferred_call.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/app.h"
#include "platform/engine/console.h"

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
  // The batch is moved out first, so a call that posts another adds it to the emptied queue for a
  // later run instead of growing the vector being iterated.
  auto calls = std::move(q.calls);
  q.calls.clear();
  // A failing answer (a script callback that raised) is reported and the others still run.
  for (auto& call : calls) {
    try {
      call();
    } catch (const std::exception& e) {
      ConsoleWrite(ConsoleType::Error, std::string("a service answer failed: ") + e.what());
    }
  }
  // Calls posted during the run keep the subscription alive for the next frame.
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
