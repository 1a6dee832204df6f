// Answers of the stand-in services arrive later, as a device's would: a posted call runs in the
// input phase of the next frame (engine::App::InputPhase), in posting order. A call that throws
// is reported on the console; the calls after it still run. Main thread.
#pragma once

#include <cstddef>
#include <functional>

namespace engine::vendors {

void PostToNextFrame(std::function<void()> call);
// Calls posted and not yet run.
std::size_t PendingCalls();
// Drops every posted call (tests, with App::Reset).
void DropPendingCalls();

}  // namespace engine::vendors
