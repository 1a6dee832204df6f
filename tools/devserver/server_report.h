// What the dev server saw: per session the stream bytes in each direction with their SHA-1, and
// counters of connections and faults. The executable writes it as JSON when it stops.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

struct SessionReport {
  std::uint64_t id = 0;
  // Stream bytes received from and sent to the client (resent bytes are not counted again).
  std::int64_t received = 0;
  std::int64_t sent = 0;
  // Lower-case hex SHA-1 of those bytes; only in the final report.
  std::string receivedSha1;
  std::string sentSha1;
  // Connections that carried the session: the first and one per accepted resumption.
  std::uint32_t connections = 0;
};

struct ServerReport {
  std::vector<SessionReport> sessions;
  std::uint32_t accepted = 0;
  std::uint32_t refused = 0;
  // Connections closed by --cuts or --drop-after.
  std::uint32_t cuts = 0;
  std::uint32_t resumed = 0;
  // Requests that were answered with a refusal or closed unanswered.
  std::uint32_t failedHandshakes = 0;

  std::string ToJson() const;
  // Throws std::runtime_error when the text is not such a report.
  static ServerReport FromJson(std::string_view text);
  // One line per session and one of counters, for people.
  std::string Summary() const;
};

}  // namespace devserver
