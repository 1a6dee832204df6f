// The registry describing itself: every exposed type with its members, as a readable listing
// or as annotation stubs for Lua editors (the "---@class" comment dialect).
#pragma once

#include <ostream>

namespace engine::lua {

void WriteApiListing(std::ostream& out);
void WriteLuaAnnotations(std::ostream& out);

}  // namespace engine::lua
