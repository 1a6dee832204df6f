// JSON parsing for files from outside: every failure of the JSON library (syntax, a number
// beyond double range, nesting too deep) becomes one error type naming the file. The library's
// own messages are left out: they quote the text near the error, which may hold a secret.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "core/errors.h"

namespace core {

// Deeper documents are refused while parsing: printing and comparing JSON values recurse once
// per level, so a document of nothing but brackets must not reach them.
inline constexpr int kMaxJsonDepth = 1024;

// `Error` is the exception thrown (a core::FormatError or a subclass); `check`, when given, sees
// every parse event as the library's parser callback does and may throw its own errors.
template <typename Json, typename Error = FormatError>
Json ParseJson(std::string_view text, const std::string& name, typename Json::parser_callback_t check = nullptr) {
  const typename Json::parser_callback_t limit = [&](int depth, typename Json::parse_event_t event, Json& parsed) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth) {
      throw Error(name + " is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    return check ? check(depth, event, parsed) : true;
  };
  try {
    return Json::parse(text.begin(), text.end(), limit);
  } catch (const typename Json::parse_error& e) {
    throw Error(name + " is not valid JSON (at byte " + std::to_string(e.byte) + ")");
  } catch (const typename Json::out_of_range&) {
    throw Error(name + " holds a number beyond the range of a double");
  } catch (const typename Json::exception&) {
    throw Error(name + " is not valid JSON");
  }
}

}  // namespace core
