// Composite formatting: "{0} of {1}" with placeholders by argument index.
// A placeholder is {index[,alignment][:format]}: alignment pads with blanks to that width, to the
// right for a positive value and to the left for a negative one; the format part is accepted and
// ignored (arguments arrive as text). "{{" and "}}" stand for single braces. A malformed
// placeholder, an unmatched brace or an index without an argument throws FormatError.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/text.h"

namespace core {

std::string Format(std::string_view format, std::span<const std::string> args);

template <typename... Args>
std::string FormatArgs(std::string_view format, const Args&... args) {
  const std::array<std::string, sizeof...(Args)> texts{ToText(args)...};
  return Format(format, texts);
}

}  // namespace core
