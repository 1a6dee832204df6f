// Result of checking a table file's header, in the order the checks run.
#pragma once

#include <cstdint>
#include <string_view>

enum class HeaderCheck : std::int32_t {
  Ok = 0,
  BadMagic = 1,
  BadVersion = 2,
  BadBuildId = 3,
  BadDigest = 4,
};

std::string_view HeaderCheckName(HeaderCheck check);
