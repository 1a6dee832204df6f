// Messages from the game server as scripts decode them: "sproto.core" unpack and decode of a
// schema with nested structs, arrays, maps and every builtin type. The first byte picks the
// type; the rest is decoded as it stands and, unpacked, once more. Errors are Lua errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "platform/lua/modules/sproto_compiler.h"
#include "platform/lua/vm.h"

namespace {

constexpr const char* kSchema = R"(
  .Person { name 0 : string  id 1 : integer  phones 2 : *Phone  flags 3 : *boolean  scores 4 : *integer
            photo 5 : binary  alive 6 : boolean  friend 7 : Person
    .Phone { number 0 : string  kind 1 : integer } }
  .Book { people 0 : *Person(id)  names 1 : *string  owner 2 : Person }
)";

constexpr const char* kDecode = R"(
  local core = require 'sproto.core'
  local sp = core.newproto(...)
  local types = { core.querytype(sp, 'Book'), core.querytype(sp, 'Person'), core.querytype(sp, 'Person.Phone') }
  return function(input)
    local st = types[input:byte(1) % #types + 1]
    local body = input:sub(2)
    pcall(core.decode, st, body)
    local ok, unpacked = pcall(core.unpack, body)
    if ok then pcall(core.decode, st, unpacked) end
  end
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static engine::lua::Vm vm;
  static const bool ready = [] {
    vm.Globals().Set("schema", engine::lua::CompileSprotoSchema(kSchema));
    vm.DoString(std::string("decode = (function(...) ") + kDecode + " end)(schema)");
    return true;
  }();
  (void)ready;
  vm.Globals().Set("input", std::string(fuzz::Text(data, size)));
  vm.DoString("decode(input)");
  return 0;
}
