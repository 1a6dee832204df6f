// Small helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/digest.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A table file around `body` whose header passes the client's check, so that the body parser is
// reached: magic, format version, build identifier and the MD5 of the body.
inline std::vector<std::uint8_t> TableFile(std::span<const std::uint8_t> body, std::string_view buildId) {
  std::vector<std::uint8_t> file;
  const auto putInt = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto putString = [&](std::string_view text) {
    putInt(static_cast<std::uint32_t>(text.size()));
    file.insert(file.end(), text.begin(), text.end());
  };
  putString("TT");
  putInt(4);
  putString(buildId);
  putString(core::Md5Hex(std::string_view(reinterpret_cast<const char*>(body.data()), body.size())));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

}  // namespace fuzz
