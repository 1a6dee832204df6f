// What the dev server does: where it listens, which application runs behind the stream, how long
// it lives, and the faults it injects for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devserver/content_server.h"

namespace devserver {

struct DevServerOptions {
  // Port on every loopback address served; 0 lets the system choose (the same on both).
  std::uint16_t port = 0;
  bool ipv4 = true;
  bool ipv6 = true;
  // Application behind the stream, by name (see HandlerByName).
  std::string handler = "echo";
  // Stops by itself after this many seconds; 0 runs until stopped.
  double maxSeconds = 0;
  // Where the executable writes its JSON report when it stops; empty for none.
  std::string reportPath;
  // Connection and handshake events on stderr.
  bool verbose = false;

  // The content service over HTTPS (--content DIR), beside the game server.
  std::optional<ContentOptions> content;

  // Faults.
  // The first refuse connections are closed as soon as they are accepted.
  std::uint32_t refuse = 0;
  // Each connection is closed once it has carried this many stream bytes; 0 never.
  std::uint64_t dropAfter = 0;
  // Connections are closed at cuts random points of the stream (both directions counted
  // together), spread over its first cutSpan bytes and at least kMinCutGap apart.
  std::uint32_t cuts = 0;
  std::uint64_t cutSpan = 0;
  std::uint32_t seed = 1;
  // Reuse answers carry this status instead of 200.
  std::optional<std::uint32_t> reuseStatus;
  // Reuse answers claim this many bytes more than the server received.
  std::uint64_t reuseExtra = 0;
  // Handshake answers go out in two writes, the second after a pause.
  bool splitAnswer = false;
  // Stream data sent in the same write as each new-session answer.
  std::string appendData;

  static constexpr std::uint64_t kMinCutGap = 32 * 1024;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command line (without the program name). Throws UsageError on anything it does not know
// or cannot read, with the reason.
DevServerOptions ParseDevServerArguments(const std::vector<std::string>& args);

// The options as arguments again, for starting the executable.
std::vector<std::string> ToArguments(const DevServerOptions& options);

extern const char* const kDevServerUsage;

}  // namespace devserver
