// The outside services' endpoints of the dev server's content service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/dev_server_options.h"
#include "devserver/service_endpoints.h"

namespace {

// Calls the content service's endpoint functions directly, with requests built in memory, so no
// server or socket is involved. The first test checks which path and method pairs get an answer
// and how form and query text is decoded. The second carries the three configured replies through
// command-line arguments and back.
devserver::HttpRequest Request(const std::string& method, const std::string& target, const std::string& body = "") {
  devserver::HttpRequest request;
  request.method = method;
  request.target = target;
  request.body = body;
  return request;
}

TEST(ServiceEndpoints, AnswerTheirPathsAndMethodsOnly) {
  devserver::ServiceReplies replies;
  replies.config = "C";
  replies.age = "A";
  replies.security = "S";
  struct Case {
    std::string method, path;
    int status;
    std::string body;
  };
  // A known path asked with the wrong method still gets an answer, a 405, unlike an unknown path,
  // which gives an empty optional. The one-letter replies show which configured text came back.
  const std::vector<Case> cases{
      {"GET", "/collector-a/ping", 200, "pong\n"},       {"GET", "/game_ip_backend/v1/config", 200, "C"},
      {"GET", "/game_ip_backend/v1/anti/ip", 200, "A"},  {"POST", "/game_ip_backend/v1/security", 200, "S"},
      {"POST", "/game_ip_backend/v1/config", 405, "Method Not Allowed\n"},
      {"GET", "/game_ip_backend/v1/security", 405, "Method Not Allowed\n"},
  };
  for (const auto& c : cases) {
    const auto answer = devserver::AnswerServiceRequest(replies, Request(c.method, c.path, "app_id=1&package=p"), c.path);
    ASSERT_TRUE(answer.has_value()) << c.method << " " << c.path;
    EXPECT_EQ(answer->status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(answer->body, c.body) << c.method << " " << c.path;
  }
  const auto security =
      devserver::AnswerServiceRequest(replies, Request("POST", "/game_ip_backend/v1/security", "app_id=1&package=a.b"),
                                      "/game_ip_backend/v1/security");
  EXPECT_EQ(security->form, (std::vector<std::pair<std::string, std::string>>{{"app_id", "1"}, {"package", "a.b"}}));
  EXPECT_FALSE(devserver::AnswerServiceRequest(replies, Request("GET", "/other.txt"), "/other.txt"));
  // The path is dropped and percent escapes are decoded: 1%202 becomes "1", a space and "2".
  EXPECT_EQ(devserver::QueryOf(Request("GET", "/x?age=17&game_app_id=1%202")),
            (std::vector<std::pair<std::string, std::string>>{{"age", "17"}, {"game_app_id", "1 2"}}));
  // %zz is not a valid hex escape, and the pair is left out rather than kept as raw text.
  EXPECT_TRUE(devserver::QueryOf(Request("GET", "/x?bad=%zz")).empty());
}

TEST(ServiceEndpoints, TheirRepliesAreOptionsThatRoundTrip) {
  const auto options = devserver::ParseDevServerArguments({"--content", "site", "--config-reply", R"({"c":1})",
                                                           "--age-reply", R"({"a":2})", "--security-reply", R"({"s":3})"});
  ASSERT_TRUE(options.content.has_value());
  EXPECT_EQ(options.content->services.config, R"({"c":1})");
  EXPECT_EQ(options.content->services.age, R"({"a":2})");
  EXPECT_EQ(options.content->services.security, R"({"s":3})");
  // Options are written as arguments, parsed, and written again; the comparison is between the two
  // argument lists, not the option structs.
  const auto again = devserver::ParseDevServerArguments(devserver::ToArguments(options));
  EXPECT_EQ(devserver::ToArguments(again), devserver::ToArguments(options));
}

}  // namespace
