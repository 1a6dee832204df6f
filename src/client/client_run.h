// The client run: points the client at its bundle, boots the application services on the
// headless engine and loads the bundle's launch scene ("Scenes/LaunchScene.json"), whose
// GameLauncher boots each launch the way a device does (language, version check, package
// extraction and update, script loader, the main script's Startup, the game server connection,
// Bootstrap); LaunchWatch records what each launch did and, after the bootstrap, the demo's own
// steps (DemoSession). It runs the frames the options ask for, restarting once halfway, quits
// and reports. The restart and the end both wait until the current launch has finished (each
// step is bounded). The launcher's handlers call the main script's Quit on restart and quit; a
// restart then closes the connection, the script VM and the packages.
#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>

#include "client/bundle_setup.h"
#include "client/client_options.h"
#include "client/launch_record.h"
#include "client/server_address.h"

namespace client {

struct ClientSummary {
  std::int64_t frames = 0;
  double gameSeconds = 0;
  double realSeconds = 0;
  float fps = 0;
  bool paced = true;
  std::int64_t hubCalls = 0;        // per-frame hub subscriber calls
  std::int64_t heartbeats = 0;      // ticks of the long-lived routine
  int restarts = 0;                 // restarts begun
  bool restartFinished = false;     // the last restart reloaded the launch scene
  bool quitNotified = false;        // OnQuit was raised
  int stopSignal = 0;               // SIGINT/SIGTERM that stopped the run early, or 0
  BundleSetup bundle;
  std::optional<ServerAddress> server;
  std::deque<LaunchRecord> launches;  // one per launch scene load

  // The first failed launch step, or empty.
  std::string BootError() const;
  // The boot and every restart that was begun completed, and every launch finished booting and
  // had its main script quit.
  bool Healthy() const;
};

// Throws BootError (and the file errors of SetupBundle) when the bundle cannot be used.
ClientSummary RunClient(const ClientOptions& options);

void PrintSummary(const ClientSummary& summary, std::ostream& out);

}  // namespace client
