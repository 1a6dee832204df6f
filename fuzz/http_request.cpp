// The dev server's HTTP request reader fed client bytes: requests are read one after another from
// the front, as a kept-alive connection does, and each body is read as a form. Nothing throws;
// a request that is read stays within the limits and takes part of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"
#include "devserver/http_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = fuzz::Text(data, size);
  while (!rest.empty()) {
    devserver::HttpRequest request;
    const devserver::HttpParse parse = devserver::ParseHttpRequest(rest, request);
    if (parse.state == devserver::HttpParse::State::Bad && parse.error.empty()) std::abort();
    if (parse.state != devserver::HttpParse::State::Done) break;
    if (parse.consumed == 0 || parse.consumed > rest.size()) std::abort();
    if (request.body.size() > devserver::HttpRequest::kMaxBodyBytes) std::abort();
    if (request.method.empty()) std::abort();
    (void)request.Path();
    (void)request.Header("content-length");
    (void)devserver::ParseForm(request.body);
    rest.remove_prefix(parse.consumed);
  }
  // The same bytes as a form body on their own.
  if (const auto form = devserver::ParseForm(fuzz::Text(data, size))) {
    for (const auto& [name, value] : *form) {
      if (name.size() + value.size() > size) std::abort();
    }
  }
  return 0;
}
