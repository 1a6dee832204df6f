/*
 * Converts the server's counters and session totals to JSON and back, and to plain text. ToJson
 * and FromJson form a pair: main writes the text of the first to the report file, and
 * DevServerProcess reads it back through the second. A key name must therefore change in both
 * together.
 */
#include "devserver/server_report.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace devserver {

using nlohmann::ordered_json;

std::string ServerReport::ToJson() const {
  // ordered_json keeps insertion order, so the file lists the keys as written here. The empty
  // array keeps "sessions" present even when there are none, since FromJson rejects a report
  // without that key.
  ordered_json json{{"accepted", accepted}, {"refused", refused},         {"cuts", cuts},
                    {"resumed", resumed},   {"failedHandshakes", failedHandshakes}, {"sessions", ordered_json::array()}};
  for (const auto& s : sessions) {
    json["sessions"].push_back({{"id", s.id},
                                {"received", s.received},
                                {"sent", s.sent},
                                {"receivedSha1", s.receivedSha1},
                                {"sentSha1", s.sentSha1},
                                {"connections", s.connections}});
  }
  return json.dump(2) + "\n";
}

ServerReport ServerReport::FromJson(std::string_view text) {
  try {
    // parse throws on malformed text, at on a missing key and get on a wrong type; the catch below
    // turns them into one runtime_error. Extra keys are ignored.
    const auto json = ordered_json::parse(text);
    ServerReport report;
    report.accepted = json.at("accepted").get<std::uint32_t>();
    report.refused = json.at("refused").get<std::uint32_t>();
    report.cuts = json.at("cuts").get<std::uint32_t>();
    report.resumed = json.at("resumed").get<std::uint32_t>();
    report.failedHandshakes = json.at("failedHandshakes").get<std::uint32_t>();
    for (const auto& s : json.at("sessions")) {
      // Filled by position, so the order must follow the members of SessionReport.
      report.sessions.push_back({s.at("id").get<std::uint64_t>(), s.at("received").get<std::int64_t>(),
                                 s.at("sent").get<std::int64_t>(), s.at("receivedSha1").get<std::string>(),
                                 s.at("sentSha1").get<std::string>(), s.at("connections").get<std::uint32_t>()});
    }
    return report;
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("not a dev server report: ") + e.what());
  }
}

std::string ServerReport::Summary() const {
  std::string text;
  for (const auto& s : sessions) {
    text += "session " + std::to_string(s.id) + ": received " + std::to_string(s.received) + " bytes (sha1 " +
            s.receivedSha1 + "), sent " + std::to_string(s.sent) + " bytes (sha1 " + s.sentSha1 + "), " +
            std::to_string(s.connections) + " connections\n";
  }
  // With no sessions this line is the whole text.
  text += "connections accepted " + std::to_string(accepted) + ", refused " + std::to_string(refused) + ", cut " +
          std::to_string(cuts) + ", resumed " + std::to_string(resumed) + ", failed handshakes " +
          std::to_string(failedHandshakes) + "\n";
  return text;
}

}  // namespace devserver
