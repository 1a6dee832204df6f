// Running Lua chunks in tests: a chunk's first result as text, and the message of a chunk that
// must fail (a chunk that runs through is a test failure).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/lua/script_error.h"
#include "platform/lua/vm.h"

namespace testsupport {

// The first result as text; "" when the chunk returns nothing.
inline std::string ChunkText(engine::lua::Vm& vm, const std::string& code) {
  const auto results = vm.DoString(code);
  return results.empty() ? std::string() : results.front().ToText();
}

inline std::string ChunkError(engine::lua::Vm& vm, const std::string& code) {
  try {
    vm.DoString(code);
  } catch (const engine::lua::ScriptError& error) {
    return error.Message();
  }
  ADD_FAILURE() << "no error from: " << code;
  return {};
}

}  // namespace testsupport
