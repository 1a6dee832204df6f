/*
 * Parses HTTP requests from the front of a buffer that may still be growing. ParseHttpRequest
 * starts over at each call and reports Incomplete until head and body are both there, then fills
 * out and says how many bytes the request took. Header names are lowered while parsing, which lets
 * Header compare exactly. Target and body are kept as received; Path and ParseForm decode them
 * later through PercentDecode.
 */
#include "devserver/http_request.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace devserver {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

HttpParse Bad(std::string why) {
  HttpParse result;
  result.state = HttpParse::State::Bad;
  result.error = std::move(why);
  return result;
}

}  // namespace

// A name passed with capitals finds nothing, and of repeated headers the first one wins.
std::optional<std::string> HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::optional<std::string> HttpRequest::Path() const {
  std::string_view path(target);
  // Without a query, find gives npos and substr keeps the whole target. Cutting before decoding
  // leaves an escaped question mark, %3F, in the path.
  path = path.substr(0, path.find('?'));
  return PercentDecode(path);
}

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both digits must be there: "%4" fails at 0 + 2 >= 2, while "%41" passes and gives 4 * 16 +
      // 1 = 65, the letter A.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> ParseForm(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> fields;
  while (!body.empty()) {
    // Splits before decoding, so an escaped %26 or %3D stays inside its value. "a=1&&b" falls into
    // a=1, an empty piece that is skipped, and b, which gets an empty value. The min calls cover
    // the last piece, where find gives npos.
    const std::size_t end = std::min(body.find('&'), body.size());
    const std::string_view pair = body.substr(0, end);
    body.remove_prefix(std::min(end + 1, body.size()));
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    auto name = PercentDecode(pair.substr(0, equals), true);
    auto value = PercentDecode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
    if (!name || !value) return std::nullopt;
    fields.emplace_back(std::move(*name), std::move(*value));
  }
  return fields;
}

HttpParse ParseHttpRequest(std::string_view data, HttpRequest& out) {
  const std::size_t headEnd = data.find("\r\n\r\n");
  if (headEnd == std::string_view::npos) {
    // Without the blank line the head is still arriving, unless it already exceeds the limit.
    // Lacking this check, a head that does not end would keep the caller's buffer growing.
    if (data.size() > HttpRequest::kMaxHeadBytes) return Bad("request head longer than " + std::to_string(HttpRequest::kMaxHeadBytes) + " bytes");
    return {};
  }
  if (headEnd > HttpRequest::kMaxHeadBytes) return Bad("request head too long");

  std::string_view head = data.substr(0, headEnd);
  const std::size_t lineEnd = std::min(head.find("\r\n"), head.size());
  const std::string_view line = head.substr(0, lineEnd);
  head.remove_prefix(std::min(lineEnd + 2, head.size()));

  const std::size_t space1 = line.find(' ');
  // Passes npos on when the first space is missing, since npos + 1 would wrap to 0 and search from
  // the start.
  const std::size_t space2 = space1 == std::string_view::npos ? space1 : line.find(' ', space1 + 1);
  if (space2 == std::string_view::npos) return Bad("malformed request line");
  HttpRequest request;
  request.method = std::string(line.substr(0, space1));
  request.target = std::string(line.substr(space1 + 1, space2 - space1 - 1));
  const std::string_view version = line.substr(space2 + 1);
  if (request.method.empty() || request.target.empty() || request.target.front() != '/') return Bad("malformed request line");
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return Bad("unsupported HTTP version");
  // The version sets the default: 1.1 keeps the connection, 1.0 closes it. A Connection header may
  // override either below.
  request.keepAlive = version == "HTTP/1.1";

  while (!head.empty()) {
    const std::size_t end = std::min(head.find("\r\n"), head.size());
    const std::string_view header = head.substr(0, end);
    head.remove_prefix(std::min(end + 2, head.size()));
    const std::size_t colon = header.find(':');
    if (colon == std::string_view::npos || colon == 0) return Bad("malformed header line");
    // Splits at the first colon, so "Host: localhost:8080" keeps its port in the value.
    request.headers.emplace_back(Lower(header.substr(0, colon)), std::string(Trim(header.substr(colon + 1))));
  }

  if (const auto connection = request.Header("connection")) {
    const std::string value = Lower(*connection);
    if (value == "close") request.keepAlive = false;
    if (value == "keep-alive") request.keepAlive = true;
  }
  // The body is measured by Content-Length alone, so the bytes of a chunked body would be taken
  // for the next request.
  if (request.Header("transfer-encoding")) return Bad("chunked request bodies are not supported");

  std::size_t length = 0;
  if (const auto text = request.Header("content-length")) {
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), length);
    // The number must fill the whole value: "12x" stops early, and empty, negative or overflowing
    // input sets ec.
    if (ec != std::errc() || end != text->data() + text->size()) return Bad("malformed Content-Length");
    if (length > HttpRequest::kMaxBodyBytes) return Bad("request body longer than " + std::to_string(HttpRequest::kMaxBodyBytes) + " bytes");
  }
  const std::size_t bodyStart = headEnd + 4;
  // The subtraction cannot underflow, as the blank line was found and data holds at least headEnd
  // + 4 bytes.
  if (data.size() - bodyStart < length) return {};
  request.body = std::string(data.substr(bodyStart, length));

  // out is assigned here and nowhere earlier, so an incomplete or bad request leaves it untouched.
  out = std::move(request);
  HttpParse result;
  result.state = HttpParse::State::Done;
  // With a 40-byte head and a 10-byte body this is 40 + 4 + 10 = 54; what follows belongs to the
  // next request.
  result.consumed = bodyStart + length;
  return result;
}

}  // namespace devserver
