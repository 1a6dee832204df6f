/*
 * Drives the frame loop on top of the single World, which holds the clock, routines, events and
 * flags that these static functions read and write. Run works out a time step, calls Frame and
 * paces the next one; Frame takes the world through its phases in a fixed order. Quit inside a
 * frame only sets a flag: Frame raises the quitting event after its phases, and Run stops before
 * the next frame.
 */
#include "platform/engine/app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <thread>

#include "platform/engine/console.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// A handler's exception becomes a console error, so the rest of the frame still runs.
void RaiseGuarded(core::Event<>& event, const char* what) {
  try {
    event.Raise();
  } catch (const std::exception& e) {
    ConsoleWrite(ConsoleType::Error, std::string("Exception in ") + what + " handler: " + e.what());
  } catch (...) {
    ConsoleWrite(ConsoleType::Error, std::string("Unknown exception in ") + what + " handler");
  }
}

// The flag is set before raising, so a handler that calls Quit again cannot raise the event a
// second time.
void RaiseQuittingOnce(detail::World& world) {
  if (world.quittingRaised) return;
  world.quittingRaised = true;
  RaiseGuarded(world.quitting, "quitting");
}

// The destructor also runs when a phase throws, so the world is not left marked as inside a frame.
struct FrameScope {
  explicit FrameScope(detail::World& w) : world(w) { world.inFrame = true; }
  ~FrameScope() { world.inFrame = false; }
  detail::World& world;
};

}  // namespace

void App::Frame(float dt) {
  detail::World& w = detail::World::Get();
  if (!w.AtTopLevel()) throw std::logic_error("App::Frame cannot run inside a frame, a lifecycle hook or a routine");
  if (!std::isfinite(dt) || dt < 0) throw std::invalid_argument("frame time must be a finite number of seconds >= 0");
  {
    FrameScope scope(w);
    w.clock.BeginFrame(dt);
    w.ProcessSceneRequests();
    RaiseGuarded(w.inputPhase, "input phase");
    w.RunStarts();
    w.RunUpdates();
    w.routines.RunRoutinePhase(w.clock);
    w.RunAfterFrames();
    w.routines.RunEndOfFramePhase();
    w.ProcessDestroyQueue();
  }
  // Runs after the scope has ended, so quitting handlers see InFrame() as false.
  if (w.quitRequested) RaiseQuittingOnce(w);
}

std::int64_t App::Run(const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
  detail::World& w = detail::World::Get();
  if (options.realTime) w.clock.wallClock = true;
  const Clock::time_point begin = Clock::now();
  const double virtualBegin = w.clock.realFrameTime;
  const auto period = options.frameRate > 0 ? std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(1.0 / options.frameRate))
                                            : Clock::duration::zero();
  Clock::time_point last = begin;
  Clock::time_point next = begin;
  std::int64_t frames = 0;
  // Run does not clear quitRequested, so calling it again after Quit returns 0 at once.
  while (!w.quitRequested) {
    if (options.maxFrames > 0 && frames >= options.maxFrames) break;
    double elapsed = options.realTime ? std::chrono::duration<double>(Clock::now() - begin).count()
                                      : w.clock.realFrameTime - virtualBegin;
    // Checked before each frame and counted from the start of this call: steps of 0.25 seconds
    // with a limit of 1 give four frames.
    if (options.maxSeconds > 0 && elapsed >= options.maxSeconds) break;
    float dt = options.stepSeconds;
    if (options.realTime) {
      Clock::time_point now = Clock::now();
      // Time above maxDeltaTime is dropped, not carried over, because last still moves to now:
      // with the default, a 2 second stall yields one step of 1/3 second.
      dt = std::min(std::chrono::duration<float>(now - last).count(), options.maxDeltaTime);
      last = now;
    }
    Frame(std::max(dt, 0.0f));
    ++frames;
    if (options.realTime && period > Clock::duration::zero()) {
      // Adds to the planned time rather than to now, so a slightly late wake-up shortens the next
      // wait instead of lowering the average rate.
      next += period;
      Clock::time_point now = Clock::now();
      if (next < now) next = now;  // after a stall, pace from here instead of rushing to catch up
      std::this_thread::sleep_until(next);
    }
  }
  return frames;
}

bool App::InFrame() { return detail::World::Get().inFrame; }

void App::Reset() { detail::World::Reset(); }

std::int64_t App::FrameCount() { return detail::World::Get().clock.frameCount; }
float App::DeltaTime() { return detail::World::Get().clock.deltaTime; }
float App::RealDeltaTime() { return detail::World::Get().clock.realDeltaTime; }
float App::TimeScale() { return detail::World::Get().clock.timeScale; }

void App::SetTimeScale(float scale) {
  // Zero is allowed: game time then stands still while unscaled time goes on.
  if (!std::isfinite(scale) || scale < 0) throw std::invalid_argument("time scale must be a finite number >= 0");
  detail::World::Get().clock.timeScale = scale;
}

// As a float, time gets coarser as it grows: past 131072 seconds (about 36 hours) neighbouring
// values are 1/64 second apart.
float App::Time() { return static_cast<float>(detail::World::Get().clock.time); }
float App::RealFrameTime() { return static_cast<float>(detail::World::Get().clock.realFrameTime); }
float App::RealTime() { return static_cast<float>(detail::World::Get().clock.RealTime()); }
void App::UseWallClock(bool wallClock) { detail::World::Get().clock.wallClock = wallClock; }

void App::Quit() {
  detail::World& w = detail::World::Get();
  w.quitRequested = true;
  if (!w.inFrame) RaiseQuittingOnce(w);
}

bool App::IsQuitRequested() { return detail::World::Get().quitRequested; }
core::Event<>& App::Quitting() { return detail::World::Get().quitting; }
core::Event<>& App::InputPhase() { return detail::World::Get().inputPhase; }

void App::OpenWebAddress(const std::string& url) {
  auto& handler = detail::World::Get().openUrlHandler;
  if (handler) {
    handler(url);
  } else {
    ConsoleWrite(ConsoleType::Info, "Open URL: " + url);
  }
}

// An empty function brings back the console output.
void App::SetWebAddressHandler(std::function<void(const std::string&)> handler) {
  detail::World::Get().openUrlHandler = std::move(handler);
}

const std::string& App::PlatformName() { return detail::World::Get().platformName; }
void App::SetPlatformName(std::string name) { detail::World::Get().platformName = std::move(name); }

}  // namespace engine
