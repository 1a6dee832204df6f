// The sproto schema compiler ("sproto.core".compile) on arbitrary schema text.
#include <cstddef>
#include <cstdint>

#include "core/errors.h"
#include "fuzz_input.h"
#include "platform/lua/modules/sproto_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    engine::lua::CompileSprotoSchema(fuzz::Text(data, size));
  } catch (const core::FormatError&) {
  }
  return 0;
}
