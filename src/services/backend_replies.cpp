/*
 * Turns reply bodies into the few values the waiting script needs. Each reader first searches the
 * raw text for its key, then parses and looks below data. A body without the key is therefore
 * never parsed and cannot throw.
 */
#include "services/backend_replies.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "core/json_parse.h"

namespace Halvern {
namespace {

nlohmann::json Parse(std::string_view body) { return core::ParseJson<nlohmann::json>(body, "back-end reply"); }

// data.<key> as a text, or none when the reply has no such value.
std::optional<std::string> DataText(const nlohmann::json& reply, const char* key) {
  if (!reply.is_object()) return std::nullopt;
  const auto data = reply.find("data");
  if (data == reply.end() || !data->is_object()) return std::nullopt;
  const auto value = data->find(key);
  if (value == data->end() || value->is_null()) return std::nullopt;
  // Non-strings become their JSON text: 18 gives "18" and true gives "true", so IsTrue treats true
  // and "TRUE" alike.
  return value->is_string() ? value->get<std::string>() : value->dump();
}

bool IsTrue(const std::optional<std::string>& text) {
  if (!text) return false;
  std::string lower = *text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "true";
}

bool Mentions(std::string_view body, std::string_view key) { return !body.empty() && body.find(key) != std::string_view::npos; }

}  // namespace

std::optional<bool> ReadAgePageReply(std::string_view body) {
  if (!Mentions(body, "anti_addiction_age_popup_enable")) return std::nullopt;
  // When the key occurs outside data, DataText finds none and the result is false, not nullopt.
  return IsTrue(DataText(Parse(body), "anti_addiction_age_popup_enable"));
}

std::optional<std::string> ReadAgeLimitReply(std::string_view body) {
  if (!Mentions(body, "allow_login") || !Mentions(body, "login_age_limit")) return std::nullopt;
  const nlohmann::json reply = Parse(body);
  if (!IsTrue(DataText(reply, "allow_login"))) return std::string("n");
  // Login allowed with a null limit also gives "n"; allowed with 18 gives "18".
  return DataText(reply, "login_age_limit").value_or("n");
}

bool ReadForbiddenAreaReply(std::string_view body) {
  if (!Mentions(body, "is_forbidden_area")) return false;
  return IsTrue(DataText(Parse(body), "is_forbidden_area"));
}

}  // namespace Halvern
