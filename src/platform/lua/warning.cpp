/*
 * Passes warnings to a replaceable, mutex-guarded sink, or to the engine console while none is
 * set.
 */
#include "platform/lua/warning.h"

#include <mutex>
#include <utility>

#include "platform/engine/console.h"

namespace engine::lua {

namespace {

std::mutex sinkMutex;

WarningSink& Sink() {
  static WarningSink sink;
  return sink;
}

}  // namespace

void Warn(std::string_view text) {
  // Copied under the lock and called after it, so a sink may itself call Warn without deadlocking.
  WarningSink sink;
  {
    std::lock_guard lock(sinkMutex);
    sink = Sink();
  }
  if (sink) {
    sink(text);
  } else {
    engine::ConsoleWrite(engine::ConsoleType::Warning, text);
  }
}

void SetWarningSink(WarningSink sink) {
  std::lock_guard lock(sinkMutex);
  Sink() = std::move(sink);
}

}  // namespace engine::lua
