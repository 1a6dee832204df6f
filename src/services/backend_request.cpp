/*
 * Builds back-end addresses and runs the requests as routines. FetchBackend gets its address from
 * BackendUrl, waits for the web request and copies the outcome into the caller's BackendReply. A
 * bad address setting ends up in that reply too, so callers check one place for failure.
 */
#include "services/backend_request.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "core/settings.h"
#include "services/setting.h"

namespace Halvern {
namespace {

constexpr std::size_t kLoggedReplyBytes = 2048;

std::string PercentEncode(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    // The unsigned cast keeps bytes above 127 from going negative, which would spoil the hex form
    // below.
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Four chars hold the percent sign, two hex digits and the terminator; a space becomes
      // "%20".
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    }
  }
  return out;
}

}  // namespace

std::string ApplicationIdentifier() {
  return Setting::IsChannel(ChannelType::Gl_Ios_KR) ? "com.zeltra.ravelmoor.global.ios" : "com.zeltra.ravelmoor.global.an";
}

std::string PublisherAppId() {
  const char* key = Setting::IsChannel(ChannelType::Gl_Ios_KR) ? "publisher_app_id_ios" : "publisher_app_id_android";
  return core::Settings::Global().GetOr(key, "");
}

std::string BackendUrl(const std::string& path, const std::vector<std::pair<std::string, std::string>>& query) {
  std::string base = core::Settings::Global().GetOr("backend_url", "");
  if (!base.starts_with("https://") || base.size() <= 8) {
    throw std::runtime_error("the \"backend_url\" setting is missing or not an https address");
  }
  while (base.ends_with("/")) base.pop_back();
  std::string url = base + path;
  for (std::size_t i = 0; i < query.size(); ++i) {
    // The pairs {"a", "x y"} and {"b", "1"} append "?a=x%20y&b=1".
    url += (i == 0 ? "?" : "&") + PercentEncode(query[i].first) + "=" + PercentEncode(query[i].second);
  }
  return url;
}

// The reply is held by reference across the wait, so the caller must keep it alive until the
// routine ends; the other arguments are copies.
engine::Routine FetchBackend(std::string path, std::vector<std::pair<std::string, std::string>> query,
                             engine::WebForm form, BackendReply& reply) {
  std::string url;
  try {
    url = BackendUrl(path, query);
  } catch (const std::runtime_error& e) {
    reply = {false, "", e.what()};
    co_return;
  }
  std::shared_ptr<engine::WebRequest> request = form.empty()
                                                    ? engine::WebRequest::Get(url, kBackendTimeoutSeconds)
                                                    : engine::WebRequest::PostForm(url, form, kBackendTimeoutSeconds);
  co_await std::shared_ptr<engine::PendingOperation>(request);
  reply.ok = request->Succeeded();
  reply.body = request->Text();
  reply.error = request->Error();
}

std::string ReplyForLog(const std::string& body) {
  if (body.size() <= kLoggedReplyBytes) return body;
  // The cut counts bytes: a 5000-byte body logs its first 2048, then "... (5000 bytes)".
  return body.substr(0, kLoggedReplyBytes) + "... (" + std::to_string(body.size()) + " bytes)";
}

}  // namespace Halvern
