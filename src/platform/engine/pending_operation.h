// An engine operation that finishes on a later frame (scene loads and unloads now; web requests
// and asset loads later). Routines wait for one with `co_await op`; other code registers
// completion callbacks. Operations are shared: the engine keeps its end, callers keep theirs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PendingOperation : public std::enable_shared_from_this<PendingOperation> {
 public:
  using Callback = std::function<void(PendingOperation&)>;

  explicit PendingOperation(std::string description = {}) : description_(std::move(description)) {}
  PendingOperation(const PendingOperation&) = delete;
  PendingOperation& operator=(const PendingOperation&) = delete;
  virtual ~PendingOperation() = default;

  // What the operation does, for messages ("load scene MainScene").
  const std::string& Description() const { return description_; }
  bool IsDone() const { return done_; }
  // Done without error.
  bool Succeeded() const { return done_ && error_.empty(); }
  // Empty unless the operation failed.
  const std::string& Error() const { return error_; }
  // 0 while pending, rising to 1 when done.
  float Progress() const { return progress_; }
  // Among operations of the same kind queued for the same frame, higher priorities run first.
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  // Runs when the operation finishes, in registration order; at once if it is already done.
  // A callback that throws is reported on the console and does not stop the others.
  void OnCompleted(Callback callback);

  // For the code that carries out the operation. Progress is clamped to [0, 1]. Finishing twice
  // keeps the first result.
  void SetProgress(float progress);
  void Complete();
  void Fail(std::string error);

 private:
  void Finish();

  std::string description_;
  std::string error_;
  std::vector<Callback> callbacks_;
  float progress_ = 0;
  int priority_ = 0;
  bool done_ = false;
};

}  // namespace engine
