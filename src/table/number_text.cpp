/*
 * Trims ASCII white space and reads int32 text strictly: the whole trimmed text must be the
 * number.
 */
#include "table/number_text.h"

#include <charconv>

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int32_t> ParseInt32Text(std::string_view text) {
  text = TrimSpace(text);
  // std::from_chars takes "-" but not "+", so one "+" is removed here; "+-5" keeps it and fails.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects empty text, leftovers as in "12a", and out-of-range values such as 2147483648.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
