/*
 * Maps a few fixed paths to configured replies and reads the query fields of a request.
 * AnswerServiceRequest looks at the path first and the method second, so a known path with the
 * wrong method gives 405, while an unknown path gives none.
 */
#include "devserver/service_endpoints.h"

namespace devserver {

std::vector<std::pair<std::string, std::string>> QueryOf(const HttpRequest& request) {
  const auto mark = request.target.find('?');
  if (mark == std::string::npos) return {};
  // "/ping?a=1&b=2" gives (a, 1) and (b, 2).
  return ParseForm(std::string_view(request.target).substr(mark + 1)).value_or(std::vector<std::pair<std::string, std::string>>{});
}

std::optional<ServiceAnswer> AnswerServiceRequest(const ServiceReplies& replies, const HttpRequest& request,
                                                  const std::string& path) {
  const auto answer = [&](const std::string& method, const std::string& body) {
    ServiceAnswer out;
    if (request.method != method) {
      out.status = 405;
      out.type = "text/plain";
      out.body = "Method Not Allowed\n";
    } else {
      out.body = body;
    }
    return out;
  };
  // Matches the end of the path, so /a/b/ping is answered like /ping.
  if (path.ends_with("/ping")) {
    ServiceAnswer out = answer("GET", "pong\n");
    out.type = "text/plain";
    return out;
  }
  if (path == "/game_ip_backend/v1/config") return answer("GET", replies.config);
  if (path == "/game_ip_backend/v1/anti/ip") return answer("GET", replies.age);
  if (path == "/game_ip_backend/v1/security") {
    ServiceAnswer out = answer("POST", replies.security);
    // Parsed whatever the method was, so an answer with status 405 can carry a form too.
    out.form = ParseForm(request.body).value_or(std::vector<std::pair<std::string, std::string>>{});
    return out;
  }
  return std::nullopt;
}

}  // namespace devserver
