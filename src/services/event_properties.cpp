/*
 * Parses a script's JSON text, checks it, and turns its values into texts for services that take
 * string maps.
 */
#include "services/event_properties.h"

#include "core/errors.h"
#include "core/json_parse.h"

namespace Halvern {

nlohmann::ordered_json ParseEventProperties(std::string_view json) {
  auto parsed = core::ParseJson<nlohmann::ordered_json>(json, "analytics parameters");
  if (!parsed.is_object()) throw core::FormatError("analytics parameters: not one JSON object");
  for (const auto& [key, value] : parsed.items()) {
    // Null, arrays and nested objects are refused here, so PlainText only meets plain values when
    // called from EventPropertyTexts.
    if (!value.is_number() && !value.is_string() && !value.is_boolean()) {
      throw core::FormatError("analytics parameters: the value of \"" + key + "\" is not a number, string or bool");
    }
  }
  return parsed;
}

std::map<std::string, std::string> EventPropertyTexts(std::string_view json) {
  std::map<std::string, std::string> texts;
  const auto properties = ParseEventProperties(json);
  // {"b":12,"a":"x"} gives a="x", b="12": the map sorts by key, unlike the parsed object.
  for (const auto& [key, value] : properties.items()) texts[key] = PlainText(value);
  return texts;
}

std::string PlainText(const nlohmann::ordered_json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace Halvern
