/*
 * Reads the update address out of the version service's JSON reply. Bad input is not thrown to the
 * caller: it leaves updateUrl empty and explains itself in problem.
 */
#include "client/version_reply.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "core/errors.h"
#include "core/json_parse.h"

namespace Halvern {

bool IsHttpsAddress(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  // Also guarantees that the host's first character, read below, exists.
  if (url.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  }
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  const char hostStart = url[kScheme.size()];
  return hostStart != '/' && hostStart != '?' && hostStart != '#' && hostStart != ':';
}

VersionReply ParseVersionReply(std::string_view text) {
  VersionReply reply;
  nlohmann::json document;
  try {
    document = core::ParseJson<nlohmann::json>(text, "the version reply");
  } catch (const core::FormatError& error) {
    reply.problem = error.what();
    return reply;
  }
  if (!document.is_object()) {
    reply.problem = "the version reply is not a JSON object";
    return reply;
  }
  const auto found = document.find("updateUrl");
  // No updateUrl is the normal answer: no update and no problem.
  if (found == document.end()) return reply;
  if (!found->is_string() || !IsHttpsAddress(found->get_ref<const std::string&>())) {
    // The quoted value is cut to 200 bytes to keep the log message short.
    reply.problem = "the version reply's updateUrl is not an https address: " + found->dump().substr(0, 200);
    return reply;
  }
  reply.updateUrl = found->get<std::string>();
  return reply;
}

}  // namespace Halvern
