// One HTTP/1.1 request as the content service reads it off a connection: the request line, the
// headers and a body of Content-Length bytes. Limits keep a hostile client from holding memory:
// a head of at most kMaxHeadBytes and a body of at most kMaxBodyBytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

struct HttpRequest {
  static constexpr std::size_t kMaxHeadBytes = 16 * 1024;
  static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

  std::string method;
  std::string target;  // as sent: path and optional query
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  bool keepAlive = true;

  // The value of a header (name in lower case), if present.
  std::optional<std::string> Header(std::string_view name) const;
  // The target's path without the query, percent-decoded; none when the encoding is broken.
  std::optional<std::string> Path() const;
};

struct HttpParse {
  enum class State { Incomplete, Done, Bad } state = State::Incomplete;
  std::size_t consumed = 0;  // bytes of the input the request took (when Done)
  std::string error;         // why it is Bad
};

// Reads one request from the front of data.
HttpParse ParseHttpRequest(std::string_view data, HttpRequest& out);

// application/x-www-form-urlencoded fields in order; none when the encoding is broken.
std::optional<std::vector<std::pair<std::string, std::string>>> ParseForm(std::string_view body);

// Percent-decoding ("+" stays "+" unless plusIsSpace); none for a broken escape.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace = false);

}  // namespace devserver
