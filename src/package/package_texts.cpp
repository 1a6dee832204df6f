#include "package/package_texts.h"

#include "core/errors.h"
#include "core/format.h"

namespace Halvern {

std::string PackageTexts::Get(std::string_view key, const std::vector<std::string>& args) {
  std::optional<std::string> text;
  if (Lookup) text = Lookup(key);
  if (text) {
    try {
      return core::Format(*text, args);
    } catch (const core::FormatError&) {
      // A text with broken placeholders is shown with its arguments after it.
    }
  }
  std::string shown = text.value_or(std::string(key));
  for (const auto& arg : args) shown += " " + arg;
  return shown;
}

}  // namespace Halvern
