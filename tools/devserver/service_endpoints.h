// The dev server's stand-ins for the outside services' HTTPS endpoints, served by the content
// service beside its files:
//
//   GET  <any>/ping                         "pong" (the analytics collectors' reachability check)
//   GET  /game_ip_backend/v1/config         the configured configuration reply
//   GET  /game_ip_backend/v1/anti/ip        the configured age reply
//   POST /game_ip_backend/v1/security       the configured region reply; the form is recorded
//
// Query keys are recorded for every request. The content service's fault options (statuses,
// delays, truncations) apply to these paths as well, so tests slow one collector down or fail
// the back-end with them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/http_request.h"

namespace devserver {

struct ServiceReplies {
  std::string config = R"({"code":0,"data":{"anti_addiction_age_popup_enable":"false"}})";
  std::string age = R"({"code":0,"data":{"allow_login":"true","login_age_limit":"18"}})";
  std::string security = R"({"code":0,"data":{"is_forbidden_area":"false"}})";
};

struct ServiceAnswer {
  int status = 200;
  std::string type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> form;  // a POST's fields
};

// The answer when `path` (decoded, without the query) is one of the endpoints above.
std::optional<ServiceAnswer> AnswerServiceRequest(const ServiceReplies& replies, const HttpRequest& request,
                                                  const std::string& path);

// The target's query keys in order (empty when there is none or its encoding is broken).
std::vector<std::pair<std::string, std::string>> QueryOf(const HttpRequest& request);

}  // namespace devserver
