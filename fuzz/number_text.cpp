// The number texts of design tables and scripts: integers, big integers in the tables' lenient
// form and in plain decimal. Values that parse must print back to an equal value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/big_integer.h"
#include "fuzz_input.h"
#include "table/lenient_big_integer.h"
#include "table/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  ParseInt32Text(text);
  if (const auto lenient = ParseLenientBigInteger(text)) {
    if (core::BigInteger::Parse(lenient->ToString()) != *lenient) std::abort();
  }
  if (const auto plain = core::BigInteger::TryParse(text)) {
    if (core::BigInteger::Parse(plain->ToString()) != *plain) std::abort();
  }
  return 0;
}
