// The publisher back-end's replies, read as outside input. Each reader returns what the
// waiting script is told, or none when the reply says nothing it knows (the script is not
// called). A body that holds the reply's key but is not valid JSON throws core::FormatError:
// the caller treats it as a failed request. "true" is recognised in any letter case, whether
// the value is a JSON bool or a string.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Halvern {

// The configuration reply: whether the anti-addiction age page is to be shown.
std::optional<bool> ReadAgePageReply(std::string_view body);
// The age reply: the login age limit as text when login is allowed, "n" when it is not.
std::optional<std::string> ReadAgeLimitReply(std::string_view body);
// The security reply: whether the device is in a region where the game may not run.
bool ReadForbiddenAreaReply(std::string_view body);

}  // namespace Halvern
