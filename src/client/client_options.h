// Command-line options of the client run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "client/server_address.h"

namespace client {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ClientOptions {
  std::optional<std::int64_t> frames;  // --frames N: N frames, more while a launch still boots
  double seconds = 3.0;                // --seconds S: run for S seconds of game time
  float fps = 30.0f;                   // --fps F: frame rate of the run
  bool fast = false;                   // --fast: no real-time pacing between frames
  bool verbose = false;                // --verbose: show Debug log lines
  bool help = false;
  std::string bundle;      // --bundle DIR: the application bundle (default: beside the executable)
  std::string persistent;  // --persistent DIR: per-user data (default: the engine's folder)
  std::optional<ServerAddress> server;  // --server ADDRESS:PORT: the game server to talk to
  bool offline = false;  // --offline: no content update from the content server

  // Number of frames the run will take.
  std::int64_t FrameCount() const;
};

// Throws UsageError for unknown options and bad values.
ClientOptions ParseClientOptions(std::span<const std::string> args);

const char* ClientUsage();

// Throws UsageError when the option names something that exists and is not a folder.
void CheckFolderOption(const std::string& option, const std::string& folder);

}  // namespace client
