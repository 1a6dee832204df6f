// The Lua 5.4 C API as built for C++: a Lua error unwinds C++ frames as an exception, so the
// destructors of native locals run on every error path.
#pragma once

#include <lua.hpp>
