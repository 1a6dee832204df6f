// The status texts of the package steps, by key ("ExtractPackage", "DownloadFileFail", ...),
// formatted with their arguments ("{0}", "{1}"). The client points Lookup at the current
// language's texts; without one (or for a key it lacks) the key itself is shown, followed by
// the arguments, so that no tip is ever blank.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halvern {

class PackageTexts {
 public:
  PackageTexts() = delete;

  // The text of a key in the current language, or none.
  static inline std::function<std::optional<std::string>(std::string_view key)> Lookup;

  static std::string Get(std::string_view key, const std::vector<std::string>& args = {});
};

}  // namespace Halvern
