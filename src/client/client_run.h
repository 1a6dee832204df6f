// The client run: points the client at its bundle, boots the application services on the
// headless engine, loads the launch scene (each launch reads the language file through the
// package store), runs the frames the options ask for (restarting once halfway), quits and
// reports.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "client/bundle_setup.h"
#include "client/client_options.h"

namespace client {

struct ClientSummary {
  std::int64_t frames = 0;
  double gameSeconds = 0;
  double realSeconds = 0;
  float fps = 0;
  bool paced = true;
  std::int64_t hubCalls = 0;        // per-frame hub subscriber calls
  std::int64_t heartbeats = 0;      // ticks of the long-lived routine
  int launchLoads = 0;              // times the launch scene was built
  int restarts = 0;                 // restarts begun
  bool restartFinished = false;     // the last restart reloaded the launch scene
  bool quitNotified = false;        // OnQuit was raised
  int stopSignal = 0;               // SIGINT/SIGTERM that stopped the run early, or 0
  BundleSetup bundle;
  std::string languageFile;         // logical path of the language file
  std::size_t languageTexts = 0;    // texts in it
  int languageReads = 0;            // launches that read it
  std::string bootError;            // the first failed launch step, or empty

  // The boot and every restart that was begun completed.
  bool Healthy() const;
};

// Throws BootError (and the file errors of SetupBundle) when the bundle cannot be used.
ClientSummary RunClient(const ClientOptions& options);

void PrintSummary(const ClientSummary& summary, std::ostream& out);

}  // namespace client
