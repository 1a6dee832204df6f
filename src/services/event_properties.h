// Conversion of the JSON texts that scripts hand to the analytics calls: one JSON object whose
// top-level properties are plain values (number, string or bool). Anything else throws
// core::FormatError, which reaches the calling script as an error.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>

namespace Halvern {

// The object's properties in their order, values unchanged.
nlohmann::ordered_json ParseEventProperties(std::string_view json);

// The same properties as texts (strings as they are, numbers and bools as their JSON text).
std::map<std::string, std::string> EventPropertyTexts(std::string_view json);

// The JSON text of a plain value as the conversions use it ("12", "true", a string unquoted).
std::string PlainText(const nlohmann::ordered_json& value);

}  // namespace Halvern
