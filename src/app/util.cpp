/*
 * Helpers that keep nothing between calls. Relative paths and version comparison work alike: a
 * local helper breaks each of the two inputs into parts, and the part lists are then compared from
 * the front. The digest is handed to core, and the component look-ups end in the engine's
 * GetComponent.
 */
#include "app/util.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "core/digest.h"
#include "core/errors.h"

namespace Halvern {
namespace {

// The absolute, normalised path split into its names (no empty parts, no "." or "..").
std::vector<std::string> AbsoluteParts(std::string_view path) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '\\', '/');
  // Works on the text and the current directory alone, so the path need not exist and symbolic
  // links are not followed.
  const std::filesystem::path full = std::filesystem::absolute(text).lexically_normal();
  std::vector<std::string> parts;
  for (const auto& part : full.relative_path()) {
    // A trailing slash yields an empty last part; dropping it makes "/a/b/" equal to "/a/b".
    if (!part.empty()) parts.push_back(part.string());
  }
  return parts;
}

struct Version {
  // -1 marks an absent component. 1.2 becomes {1, 2, -1, -1} and 1.2.0 becomes {1, 2, 0, -1}, so
  // the third slot decides.
  std::array<std::int64_t, 4> parts{-1, -1, -1, -1};
};

Version ParseVersion(std::string_view text) {
  const auto fail = [&] { throw core::FormatError("invalid version \"" + std::string(text) + "\""); };
  Version v;
  std::size_t count = 0;
  std::size_t begin = 0;
  while (true) {
    const std::size_t dot = text.find('.', begin);
    const std::string_view part = text.substr(begin, dot == std::string_view::npos ? text.npos : dot - begin);
    // The count is tested before the store below, so a fifth component fails instead of running
    // past the array. An empty part covers "", "1..2" and "1.2.".
    if (count == v.parts.size() || part.empty()) fail();
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The end test rejects trailing text such as "3b"; a number too large for 32 bits sets ec.
    if (ec != std::errc() || end != part.data() + part.size() || value < 0) fail();
    v.parts[count++] = value;
    if (dot == std::string_view::npos) break;
    begin = dot + 1;
  }
  if (count < 2) fail();
  return v;
}

}  // namespace

std::string Util::MakeRelativePath(std::string_view filePath, std::string_view startPath) {
  const std::vector<std::string> file = AbsoluteParts(filePath);
  const std::vector<std::string> start = AbsoluteParts(startPath);

  std::size_t common = 0;
  while (common < file.size() && common < start.size() && file[common] == start[common]) ++common;

  std::string result;
  for (std::size_t i = common; i < start.size(); ++i) result += "../";
  for (std::size_t i = common; i < file.size(); ++i) {
    result += file[i];
    if (i + 1 < file.size()) result += '/';
  }
  // A file that is an ancestor of startPath ends in "..", not "../".
  if (common == file.size() && !result.empty()) result.pop_back();
  return result;
}

std::string Util::FileMD5(const std::string& fileName) { return core::Md5FileHex(fileName); }

bool Util::TryGetComponent(const engine::SceneObject* object, const engine::TypeInfo& type,
                           engine::Component*& result) {
  result = object == nullptr ? nullptr : object->GetComponent(type);
  return result != nullptr;
}

bool Util::TryGetComponent(const engine::Component* component, const engine::TypeInfo& type,
                           engine::Component*& result) {
  return TryGetComponent(component == nullptr ? nullptr : component->GetSceneObject(), type, result);
}

int Util::VersionCompare(std::string_view v1, std::string_view v2) {
  const Version a = ParseVersion(v1);
  const Version b = ParseVersion(v2);
  for (std::size_t i = 0; i < a.parts.size(); ++i) {
    // Slots compare as numbers, so 1.10 is newer than 1.9.
    if (a.parts[i] != b.parts[i]) return a.parts[i] < b.parts[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace Halvern
