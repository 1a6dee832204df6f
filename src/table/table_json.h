// JSON form of table rows: one file per table, an array of row objects keyed by column name.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using TableJson = nlohmann::ordered_json;

// Parses JSON text, keeping key order. Throws TableFormatError naming the source for a syntax
// error or for a key given twice in one object (which would otherwise drop a value silently).
TableJson ParseTableJson(std::string_view text, std::string_view sourceName);

// Indented text with one key per line; arrays of plain values stay on one line.
std::string FormatTableJson(const TableJson& value);
