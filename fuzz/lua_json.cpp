// The "json" module scripts use for server and file data: decode, then encode what decoded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "platform/lua/vm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::lua::Vm vm;
  static const bool ready = [] {
    vm.DoString(R"(
      local json = require 'json'
      run = function(input)
        local ok, value = pcall(json.decode, input)
        if ok then pcall(json.encode, value) end
      end)");
    return true;
  }();
  (void)ready;
  vm.Globals().Set("input", std::string(fuzz::Text(data, size)));
  vm.DoString("run(input)");
  return 0;
}
