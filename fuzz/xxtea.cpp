// The "xxtea" module's decryption of damaged data, and the round trip of any bytes: the first
// byte gives the key length, the key follows, the rest is the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"
#include "platform/lua/modules/xxtea.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input = fuzz::Text(data + 1, size - 1);
  const std::size_t keyLength = std::min<std::size_t>(data[0] % 24, input.size());
  const std::string_view key = input.substr(0, keyLength);
  const std::string_view rest = input.substr(keyLength);
  engine::lua::XxteaDecrypt(rest, key);
  if (engine::lua::XxteaDecrypt(engine::lua::XxteaEncrypt(rest, key), key) != rest) std::abort();
  return 0;
}
