// App: the frame loop, time, quit and the platform hooks. One per process; Reset() starts over
// (tests).
//
// Frame(dt) runs one frame in this order:
//   1. time advances by dt (scaled by the time scale for game time), frame counter + 1
//   2. scene step: queued scene loads and unloads are carried out
//   3. input phase: InputPhase() subscribers (input systems feed their events here)
//   4. OnFirstFrame for components enabled since the last frame, then Update of every live component
//   5. routine phase: routines whose wait is over resume
//   6. AfterFrame of every live component
//   7. end-of-frame phase: routines waiting for the end of the frame resume
//   8. deferred destruction: objects and components passed to Destroy() go away
//
// Clocks: by default real time since start is virtual (the sum of the frame times handed to
// Frame), so tests and the script runner are exact. UseWallClock(true), which Run does in
// real-time mode, reads the machine's steady clock instead.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/event.h"

namespace engine {

struct RunOptions {
  // Pace frames to the wall clock at frameRate, each frame getting the time that really
  // passed (at most maxDeltaTime). Otherwise frames run back to back with stepSeconds each.
  bool realTime = true;
  float frameRate = 60;
  float maxDeltaTime = 1.0f / 3.0f;
  float stepSeconds = 1.0f / 60.0f;
  // Stop after this many frames or seconds (real seconds in real-time mode, unscaled frame
  // time otherwise); 0 means no limit.
  std::int64_t maxFrames = 0;
  double maxSeconds = 0;
};

class App {
 public:
  App() = delete;

  // Throws std::invalid_argument for a negative or non-finite dt and std::logic_error when
  // called from inside a frame, a lifecycle hook or a routine step.
  static void Frame(float dt);
  // Runs frames until Quit() is called or a limit of the options is reached; returns the number
  // of frames run.
  static std::int64_t Run(const RunOptions& options = {});
  static bool InFrame();
  // Destroys every object (with their OnDisabled/OnDestroyed), stops every routine and forgets
  // scenes, factories, time and hooks. Throws std::logic_error inside a frame, a lifecycle hook
  // or a routine step.
  static void Reset();

  // Frames begun so far: 1 during the first frame.
  static std::int64_t FrameCount();
  static float DeltaTime();
  static float RealDeltaTime();
  static float TimeScale();
  // Throws std::invalid_argument for a negative or non-finite scale.
  static void SetTimeScale(float scale);
  // Game time (scaled) and unscaled time since start, summed over frames.
  static float Time();
  static float RealFrameTime();
  static float RealTime();
  static void UseWallClock(bool wallClock);

  // Asks the application to quit: Run stops after the current frame. Quitting() is raised once,
  // at the end of the frame of the first request (at once when called between frames).
  static void Quit();
  static bool IsQuitRequested();
  static core::Event<>& Quitting();

  static core::Event<>& InputPhase();

  // Opens a web address through the installed handler; the default handler writes the address
  // to the console (a headless client has no browser).
  static void OpenWebAddress(const std::string& url);
  static void SetWebAddressHandler(std::function<void(const std::string&)> handler);

  // The platform name the client reports to its services ("Linux" unless set).
  static const std::string& PlatformName();
  static void SetPlatformName(std::string name);

  // The device's language as a language number. A headless client has no operating-system
  // locale to ask: it is the value set here, else the build setting "device_language", else 10
  // (English). A setting that is not a whole number is ignored with a console warning.
  static std::int32_t DeviceLanguage();
  static void SetDeviceLanguage(std::int32_t language);
};

}  // namespace engine
