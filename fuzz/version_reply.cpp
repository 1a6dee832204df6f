// The version service's reply through the launcher's reader: never a crash, and an update
// address only when it is an https address.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/version_reply.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Halvern::VersionReply reply = Halvern::ParseVersionReply(fuzz::Text(data, size));
  if (reply.updateUrl && !Halvern::IsHttpsAddress(*reply.updateUrl)) __builtin_trap();
  if (reply.updateUrl && !reply.problem.empty()) __builtin_trap();
  return 0;
}
