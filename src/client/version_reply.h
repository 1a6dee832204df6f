// The version service's answer to "appVersion" and "platform": one JSON object; a property
// "updateUrl" holding an absolute https address means this application version must be
// replaced from that address. Anything else is no forced update.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Halvern {

struct VersionReply {
  // Where the new application is; none when no update is required.
  std::optional<std::string> updateUrl;
  // Why the reply was not usable as it stands (not a JSON object, an address that is not
  // https), for the log; empty when it was.
  std::string problem;
};

VersionReply ParseVersionReply(std::string_view text);

// "https://" (any case) followed by a host, with no blank or control character anywhere.
bool IsHttpsAddress(std::string_view url);

}  // namespace Halvern
