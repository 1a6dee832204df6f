/*
 * The signal handler only stores the signal's number; a callback in each frame's input phase sees
 * it and asks the engine to quit.
 */
#include "client/stop_signal.h"

#include <csignal>

#include "app/log.h"
#include "platform/engine/app.h"

namespace client {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

}  // namespace

void QuitOnStopSignal() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  engine::App::InputPhase().Add([] {
    // The quit check keeps later frames from logging the notice again.
    if (stopSignal != 0 && !engine::App::IsQuitRequested()) {
      Halvern::Log::Notice("Stop signal", static_cast<int>(stopSignal), "received, quitting");
      engine::App::Quit();
    }
  });
}

int StopSignalReceived() { return static_cast<int>(stopSignal); }

}  // namespace client
