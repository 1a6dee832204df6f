#include "platform/engine/pending_operation.h"

#include <algorithm>
#include <exception>

#include "platform/engine/console.h"

namespace engine {
namespace {

void RunCallback(PendingOperation& op, const PendingOperation::Callback& callback) {
  try {
    callback(op);
  } catch (const std::exception& e) {
    ConsoleWrite(ConsoleType::Error, "Exception in completion callback of " + op.Description() + ": " + e.what());
  } catch (...) {
    ConsoleWrite(ConsoleType::Error, "Unknown exception in completion callback of " + op.Description());
  }
}

}  // namespace

void PendingOperation::OnCompleted(Callback callback) {
  if (!callback) return;
  if (done_) {
    RunCallback(*this, callback);
  } else {
    callbacks_.push_back(std::move(callback));
  }
}

void PendingOperation::SetProgress(float progress) {
  if (done_) return;
  // NaN compares false both ways and is treated as no progress.
  progress_ = progress > 0 ? std::min(progress, 1.0f) : 0.0f;
}

void PendingOperation::Complete() {
  if (done_) return;
  Finish();
}

void PendingOperation::Fail(std::string error) {
  if (done_) return;
  error_ = error.empty() ? "failed" : std::move(error);
  Finish();
}

void PendingOperation::Finish() {
  done_ = true;
  progress_ = 1;
  // Keep this alive while callbacks run, even if one drops the last outside reference.
  std::shared_ptr<PendingOperation> self = weak_from_this().lock();
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) RunCallback(*this, cb);
}

}  // namespace engine
