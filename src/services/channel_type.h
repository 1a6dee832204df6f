// The distribution channel a build serves. Only the two global channels (4 and 5) switch the
// outside services on.
#pragma once

#include <cstdint>

namespace Halvern {

enum class ChannelType : std::int32_t {
  NORMAL = 0,
  Android_MB = 1,
  Android_KR = 2,
  Ios_KR = 3,
  Gl_Ios_KR = 4,
  Gl_Android_KR = 5,
};

}  // namespace Halvern
