/*
 * Converts between JSON text and TableJson values. Parsing hands the JSON parser a callback that
 * keeps a set of keys for each open object, so a repeated key fails while the text is still being
 * read. Formatting walks the value recursively and appends to a single string, leaving the quoting
 * of keys and plain values to the library's own dump.
 */
#include "table/table_json.h"

#include <set>
#include <vector>

#include "core/json_parse.h"
#include "table/table_format_error.h"

namespace {

std::string Dump(const TableJson& value) {
  // The replace handler turns ill-formed UTF-8 into U+FFFD; the library's default handler would
  // throw.
  return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

void Append(const TableJson& value, std::size_t indent, std::string& out) {
  const std::string inner(indent + 2, ' ');
  if (value.is_object()) {
    if (value.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    // Counts down the members left, so the last one, at 0, gets no comma.
    std::size_t left = value.size();
    for (const auto& [key, item] : value.items()) {
      out += inner + Dump(TableJson(key)) + ": ";
      Append(item, indent + 2, out);
      out += --left ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
  } else if (value.is_array()) {
    // An empty array counts as flat and prints as []. One nested object or array, even an empty
    // one, puts each element on its own line.
    bool flat = true;
    for (const auto& item : value) flat = flat && item.is_primitive();
    if (flat) {
      out += "[";
      for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Dump(value[i]);
      out += "]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
      out += inner;
      Append(value[i], indent + 2, out);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "]";
  } else {
    out += Dump(value);
  }
}

}  // namespace

TableJson ParseTableJson(std::string_view text, std::string_view sourceName) {
  // The innermost open object is at the back, so a parent and its child may share a key.
  std::vector<std::set<std::string>> openObjects;
  const auto noteKeys = [&](int, TableJson::parse_event_t event, TableJson& parsed) {
    switch (event) {
      case TableJson::parse_event_t::object_start: openObjects.emplace_back(); break;
      case TableJson::parse_event_t::object_end: openObjects.pop_back(); break;
      case TableJson::parse_event_t::key:
        if (!openObjects.back().insert(parsed.get<std::string>()).second) {
          throw TableFormatError(std::string(sourceName) + ": key \"" + parsed.get<std::string>() +
                                 "\" given twice in one object");
        }
        break;
      default: break;
    }
    return true;
  };
  return core::ParseJson<TableJson, TableFormatError>(text, std::string(sourceName), noteKeys);
}

std::string FormatTableJson(const TableJson& value) {
  std::string out;
  Append(value, 0, out);
  out += "\n";
  return out;
}
