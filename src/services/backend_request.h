// Requests to the publisher's back-end: HTTPS only, below the "backend_url" build setting, with
// a time limit. The application identifiers and the publisher's numeric application ids
// ("publisher_app_id_ios", "publisher_app_id_android": 15 digits) are per channel.
//
//   BackendReply reply;
//   co_await FetchBackend(kConfigPath, {{"package_name", ApplicationIdentifier()}}, {}, reply);
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/engine/web/web_request.h"

namespace Halvern {

inline constexpr float kBackendTimeoutSeconds = 10.0f;
inline constexpr const char* kConfigPath = "/game_ip_backend/v1/config";
inline constexpr const char* kAgePath = "/game_ip_backend/v1/anti/ip";
inline constexpr const char* kSecurityPath = "/game_ip_backend/v1/security";

// "com.zeltra.ravelmoor.global.ios" in channel 4, "com.zeltra.ravelmoor.global.an" otherwise.
std::string ApplicationIdentifier();
// The publisher's numeric application id of the channel (empty when not set).
std::string PublisherAppId();

// The back-end address + path + the query, percent-encoded. Throws std::runtime_error when the
// "backend_url" setting is missing or not an https address.
std::string BackendUrl(const std::string& path, const std::vector<std::pair<std::string, std::string>>& query = {});

struct BackendReply {
  bool ok = false;
  std::string body;
  std::string error;  // why it failed
};

// A GET with the query, or a form POST when form is not empty; the outcome lands in reply.
engine::Routine FetchBackend(std::string path, std::vector<std::pair<std::string, std::string>> query,
                             engine::WebForm form, BackendReply& reply);

// The reply text, shortened for the log (outside input can be long).
std::string ReplyForLog(const std::string& body);

}  // namespace Halvern
