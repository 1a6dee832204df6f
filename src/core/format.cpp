/*
 * Fills numbered placeholders in a format text with ready-made strings, in one pass from left to
 * right. Plain characters are copied, doubled braces become single ones, and a placeholder reads
 * {index,width:spec}, where width and spec may be absent. The helpers advance the caller's pos
 * past what they accept, and malformed input ends in Bad, which throws.
 */
#include "core/format.h"

#include "core/errors.h"

namespace core {
namespace {

// Widths beyond this are treated as malformed rather than allocating without bound.
constexpr long kMaxAlignment = 1'000'000;

[[noreturn]] void Bad(std::string_view format, std::size_t at, std::string_view why) {
  throw FormatError(std::string(why) + " at offset " + std::to_string(at) + " in format \"" +
                    std::string(format) + "\"");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipBlanks(std::string_view format, std::size_t& pos) {
  while (pos < format.size() && format[pos] == ' ') ++pos;
}

// Reads digits at pos; returns false when there are none or the number exceeds the limit.
bool ReadNumber(std::string_view format, std::size_t& pos, long limit, long& value) {
  if (pos >= format.size() || !IsDigit(format[pos])) return false;
  value = 0;
  while (pos < format.size() && IsDigit(format[pos])) {
    value = value * 10 + (format[pos] - '0');
    // Checking after each digit keeps value within limit before the next multiplication. pos stays
    // on the digit that went too far: with limit 2, "12" stops at the '2'.
    if (value > limit) return false;
    ++pos;
  }
  return true;
}

}  // namespace

std::string Format(std::string_view format, std::span<const std::string> args) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos];
    if (c == '}') {
      if (pos + 1 < format.size() && format[pos + 1] == '}') {
        out.push_back('}');
        pos += 2;
        continue;
      }
      Bad(format, pos, "unmatched '}'");
    }
    if (c != '{') {
      out.push_back(c);
      ++pos;
      continue;
    }
    if (pos + 1 < format.size() && format[pos + 1] == '{') {
      out.push_back('{');
      pos += 2;
      continue;
    }

    const std::size_t open = pos++;
    long index = 0;
    if (!ReadNumber(format, pos, static_cast<long>(args.size()), index)) {
      // A digit still at pos means ReadNumber went over its limit; otherwise there was no number
      // at all.
      if (pos < format.size() && IsDigit(format[pos])) Bad(format, open, "argument index out of range");
      Bad(format, open, "placeholder without an argument index");
    }
    // ReadNumber's limit lets an index equal to the argument count through: with two arguments,
    // {2} is caught here and {3} above.
    if (static_cast<std::size_t>(index) >= args.size()) Bad(format, open, "argument index out of range");
    SkipBlanks(format, pos);

    long width = 0;
    bool leftAlign = false;
    if (pos < format.size() && format[pos] == ',') {
      ++pos;
      SkipBlanks(format, pos);
      if (pos < format.size() && format[pos] == '-') {
        leftAlign = true;
        ++pos;
      }
      if (!ReadNumber(format, pos, kMaxAlignment, width)) Bad(format, open, "bad alignment");
      SkipBlanks(format, pos);
    }

    // The text after ':' is skipped without affecting the output, so {0:X} inserts the argument
    // unchanged.
    if (pos < format.size() && format[pos] == ':') {
      ++pos;
      while (pos < format.size() && format[pos] != '}') {
        if (format[pos] == '{') Bad(format, pos, "'{' inside a placeholder's format");
        ++pos;
      }
    }
    if (pos >= format.size() || format[pos] != '}') Bad(format, open, "unterminated placeholder");
    ++pos;

    const std::string& arg = args[static_cast<std::size_t>(index)];
    // Width counts bytes and never shortens: for "ab", {0,5} puts three blanks before it, {0,-5}
    // puts them after it, and {0,1} leaves it whole.
    const std::size_t pad = arg.size() < static_cast<std::size_t>(width)
                                ? static_cast<std::size_t>(width) - arg.size()
                                : 0;
    if (!leftAlign) out.append(pad, ' ');
    out.append(arg);
    if (leftAlign) out.append(pad, ' ');
  }
  return out;
}

}  // namespace core
